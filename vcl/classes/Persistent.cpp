// TPersistent: Assign/AssignTo, name paths, event handler names.
//
//   Assign(Source) -> Source->AssignTo(this) -> AssignError  (neither side knows the other)
//   GetNamePath    -> GetOwner()->GetNamePath() + "." + ...  (overridden by items, collections)
#include "vcl/classes/Classes.h"

#include <cctype>

namespace vcl {

const TEnumInfo TAlignmentInfo{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};

VCL_CLASS_INFO(TPersistent) {}

TPersistent::~TPersistent() = default;

bool IsValidIdent(std::string_view Ident, bool AllowDots) {
    if (Ident.empty()) return false;
    bool start = true;
    for (char ch : Ident) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '.' && AllowDots && !start) {
            start = true;
            continue;
        }
        bool letter = std::isalpha(c) || c == '_';
        if (start ? !letter : !(letter || std::isdigit(c))) return false;
        start = false;
    }
    return !start;
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

const char* const SAssignError = "Cannot assign a %s to a %s";

void TPersistent::AssignError(TPersistent* Source) {
    String source = Source ? Source->ClassName() : String("nil");
    throw EConvertError(Format(SAssignError, {source, ClassName()}));
}

void TPersistent::DefineProperties(TFiler* Filer) { (void)Filer; }

String TPersistent::GetNamePath() {
    String s = ClassName();
    if (TPersistent* owner = GetOwner()) {
        String path = owner->GetNamePath();
        if (!path.empty()) s = path + "." + s;
    }
    return s;
}

String TPersistent::GetEventHandlerName(std::string_view PropName) const {
    if (FEventNames)
        for (const auto& [prop, handler] : *FEventNames)
            if (SameText(prop, PropName)) return handler;
    return String();
}

void TPersistent::SetEventHandlerName(std::string_view PropName, const String& HandlerName) {
    if (!FEventNames) {
        if (HandlerName.empty()) return;
        FEventNames = std::make_unique<std::vector<std::pair<String, String>>>();
    }
    auto& names = *FEventNames;
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (SameText(it->first, PropName)) {
            if (HandlerName.empty()) names.erase(it);
            else it->second = HandlerName;
            return;
        }
    }
    if (!HandlerName.empty()) names.emplace_back(String(PropName), HandlerName);
}

} // namespace vcl
