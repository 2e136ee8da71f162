// The designed form: made from form text, written back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/crossweft/DesignSession.h"
#include "tests/apps/AppTestSupport.h"
#include "apps/crossweft/Viewer.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/hosts/OffscreenHost.h"

namespace viewer {
namespace {

std::string ReadFile(const std::string& Name) {
    std::ifstream in(Name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A form saved unchanged is the file it came from; the text the designer
// writes reads back to the same text (so its own files stay byte-identical).
TEST(DesignSession, FormsSavedUnchangedAreTheirFilesAndWrittenTextReadsBack) {
    vcl::TOffscreenHost host(800, 600);
    const auto dir = AppTestDir("design-session");
    struct Case { const char* File; const char* Table; };
    for (const Case c : {Case{"orders.dfm", ""}, Case{"customers.dfm", "customers"}}) {
        TViewerOptions o;
        o.FormFile = std::string(CW_SOURCE_DIR) + "/samples/" + c.File;
        o.Table = c.Table;
        TDesignSession s(o);
        const std::string saved = (dir / c.File).string();
        s.Save(saved);
        EXPECT_EQ(ReadFile(saved), ReadFile(o.FormFile)) << c.File;

        const std::string text = s.FormText();
        EXPECT_EQ(text.find("inherited ViewerConnection"), std::string::npos) << "an unchanged fixed component is left out";
        s.LoadText(text, "again");
        EXPECT_EQ(s.FormText(), text) << c.File;
    }
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

// Designed, the grid still shows the table's records.
TEST(DesignSession, TheTableIsOpenWhileTheFormIsDesigned) {
    vcl::TOffscreenHost host(800, 600);
    for (const char* form : {"", "orders.dfm"}) {
        SCOPED_TRACE(form);
        TViewerOptions o;
        if (*form) o.FormFile = std::string(CW_SOURCE_DIR) + "/samples/" + form;
        TDesignSession s(o);
        auto* table = dynamic_cast<vcl::TDataSet*>(s.GetForm()->FindComponent("ViewerTable"));
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->GetActive());
        EXPECT_GT(table->GetRecordCount(), 0);
        EXPECT_TRUE(table->GetComponentState().Contains(vcl::csDesigning));
    }
}

} // namespace
} // namespace viewer
