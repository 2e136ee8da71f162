#include "ControlsFixture.h"

#include <filesystem>

namespace vcl::test {

void ControlsTest::SetUp() {
    ResetWindowSystem();
    host = std::make_unique<TOffscreenHost>(800, 600);
    RegisterControlsClasses();
    Application->CancelHint();
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);

    form = new TForm(nullptr);
    form->SetName("TestForm");
    form->SetCaption("Crossweft controls");
    form->SetBounds(40, 30, 520, 300);

    nameLabel = new TLabel(form);
    nameLabel->SetName("NameLabel");
    nameLabel->SetParent(form);
    nameLabel->SetCaption("&Name:");
    nameLabel->SetLeft(12);
    nameLabel->SetTop(16);

    edit = new TEdit(form);
    edit->SetName("NameEdit");
    edit->SetParent(form);
    edit->SetBounds(70, 12, 160, 21);
    edit->SetOnEnter([this](TObject*) { log.push_back("enter edit"); });
    edit->SetOnExit([this](TObject*) { log.push_back("exit edit"); });
    edit->SetOnChange([this](TObject*) { log.push_back("change " + edit->GetText()); });

    fruitLabel = new TLabel(form);
    fruitLabel->SetName("FruitLabel");
    fruitLabel->SetParent(form);
    fruitLabel->SetCaption("Fruit:");
    fruitLabel->SetLeft(12);
    fruitLabel->SetTop(44);

    list = new TListBox(form);
    list->SetName("FruitList");
    list->SetParent(form);
    list->SetBounds(70, 42, 160, 100);
    list->GetItems()->SetCommaText("Apple,Apricot,Banana,Blueberry,Cherry,Date,Elderberry,Fig,Grape,Kiwi,Lemon,Mango");
    list->SetOnEnter([this](TObject*) { log.push_back("enter list"); });
    list->SetOnExit([this](TObject*) { log.push_back("exit list"); });
    list->SetOnClick([this](TObject*) { log.push_back("click list " + IntToStr(list->GetItemIndex())); });

    okButton = new TSpeedButton(form);
    okButton->SetName("OkButton");
    okButton->SetParent(form);
    okButton->SetBounds(70, 152, 75, 23);
    okButton->SetCaption("OK");
    okButton->SetOnClick([this](TObject*) { log.push_back("click OK"); });

    cancelButton = new TSpeedButton(form);
    cancelButton->SetName("CancelButton");
    cancelButton->SetParent(form);
    cancelButton->SetBounds(155, 152, 75, 23);
    cancelButton->SetCaption("Cancel");
    cancelButton->SetMargin(6);
    cancelButton->SetOnClick([this](TObject*) { log.push_back("click Cancel"); });

    calendar = new TMonthCalendar(form);
    calendar->SetName("Calendar");
    calendar->SetParent(form);
    calendar->SetLeft(250);
    calendar->SetTop(12);
    calendar->SetFirstDayOfWeek(dowSunday);
    calendar->SetToday(EncodeDate(2026, 12, 24));
    calendar->SetDate(EncodeDate(2026, 12, 24));
    calendar->SetAutoSize(true);
    calendar->SetOnChange([this](TObject*) { log.push_back("calendar change " + DateToStr(calendar->GetDate())); });
    calendar->SetOnClick([this](TObject*) { log.push_back("calendar select " + DateToStr(calendar->GetDate())); });

    status = new TLabel(form);
    status->SetName("StatusLabel");
    status->SetParent(form);
    status->SetCaption("Ready.");
    status->SetLeft(12);
    status->SetTop(220);

    edit2 = new TEdit(form);
    edit2->SetName("CityEdit");
    edit2->SetParent(form);
    edit2->SetBounds(70, 186, 160, 21);
    edit2->SetOnEnter([this](TObject*) { log.push_back("enter edit2"); });

    form->Show();
    host->ProcessMessages();
    log.clear();
}

void ControlsTest::TearDown() {
    Application->CancelHint();
    if (form) form->Free();
    form = nullptr;
    host.reset();
    ResetWindowSystem();
}

std::string ControlsTest::ShotPath(const std::string& Name) {
    std::filesystem::path dir = std::filesystem::path(CW_BUILD_DIR) / "screenshots" / "controls";
    std::filesystem::create_directories(dir);
    return (dir / Name).string();
}

} // namespace vcl::test
