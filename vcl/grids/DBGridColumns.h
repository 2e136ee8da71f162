// DBGridColumns: the column model of the data grid.
//   TColumnTitle ... a column's title (caption, colour, alignment)
//   TColumn ........ one grid column bound to a field by name
//   TDBGridColumns . the grid's collection of columns, in csDefault or csCustomized state
//   TDBGridColumnsHost  what the collection asks of its grid (the data grid implements it)
// Implementation: Columns.cpp.
//
// Index spaces. A column's Index is its place in the collection ("column
// index"); the grid shows column index i in grid column i + the indicator
// offset (1 with an indicator column). Nothing here knows grid columns.
//
// Defaults and assigned values. Every appearance value of a column and its
// title reads a default (from the field, or from the grid) until it is set;
// setting it adds its TColumnValue to AssignedValues, and only assigned values
// are written to form files, copied by Assign, and cleared by RestoreDefaults.
// A title keeps its own (cvTitle*) flags, so a column with a second title (a
// descendant's) has two independent sets; the column's AssignedValues reports
// its own flags together with those of its Title.
//
// Change flow: a setter -> TCollectionItem::Changed -> TDBGridColumns::Update
//   -> host ColumnsChanged (the grid's LayoutChanged), unless the grid is loading
//   or the collection is inside BeginUpdate (then once, at EndUpdate).
//
// State. csDefault: the collection is empty or holds only the columns the grid
// made for the dataset's fields (not stored, rebuilt at every layout).
// csCustomized: the columns are user-defined (stored in form files).
#pragma once

#include "vcl/classes/Classes.h"
#include "vcl/classes/StringList.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

class TColumn;
class TDBGridColumns;
class TCustomDBGrid;

enum TColumnValue {
    cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly, cvTitleColor, cvTitleCaption,
    cvTitleAlignment, cvTitleFont, cvImeMode, cvImeName
};
using TColumnValues = Set<TColumnValue>;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
enum TDBGridColumnsState { csDefault, csCustomized };

extern const TEnumInfo TColumnButtonStyleInfo;
extern const TEnumInfo TColumnAlignmentInfo;   // TAlignment's names
extern const TIdentMapping GridColorIdents;

// What the columns need from their grid. The data grid implements it; every
// call comes from the grid's own thread.
class TDBGridColumnsHost {
public:
    virtual ~TDBGridColumnsHost() = default;
    // The grid component (for its state and the designer's name path).
    virtual TComponent* ColumnsHostComponent() = 0;
    // The dataset of the grid's data link, or nullptr.
    virtual TDataSet* ColumnsDataSet() = 0;
    // The columns changed as a whole or in one column: lay out again.
    virtual void ColumnsChanged(TColumn* Column) = 0;
    // Width in pixels a column has while its width is not set.
    virtual int ColumnDefaultWidth(TColumn* Column) = 0;
    // Colours a column and a title have while theirs are not set.
    virtual TColor ColumnDefaultColor() = 0;
    virtual TColor TitleDefaultColor() = 0;
    // A column's ReadOnly reads true when the grid is read-only.
    virtual bool ColumnsReadOnly() = 0;
    // Fonts a column (the grid's Font) and a title (the grid's TitleFont)
    // follow while theirs are not set; nullptr: the default TFont.
    virtual TFont* ColumnDefaultFont() = 0;
    virtual TFont* TitleDefaultFont() = 0;
};

// ---------------------------------------------------------------------------
// TColumnTitle
// ---------------------------------------------------------------------------

class TColumnTitle : public TPersistent {
    VCL_DECLARE_CLASS(TColumnTitle, TPersistent)
public:
    // Column (not null) owns the title.
    explicit TColumnTitle(TColumn* Column);

    TColumn* GetColumn() const { return FColumn; }
    // The set caption, else the field's DisplayLabel, else the column's FieldName.
    String GetCaption() const;
    void SetCaption(const String& Value);
    String DefaultCaption() const;
    // The set colour, else the grid's FixedColor (clBtnFace without a grid).
    TColor GetColor() const;
    void SetColor(TColor Value);
    TColor DefaultColor() const;
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment Value);
    // Follows the grid's TitleFont until it is changed (then cvTitleFont).
    TFont* GetFont() const;
    void SetFont(TFont* Value) { GetFont()->Assign(Value); }

    // The title values set on this title (cvTitleCaption, cvTitleColor,
    // cvTitleAlignment, cvTitleFont), whatever the column's other titles hold.
    TColumnValues GetAssignedValues() const { return FAssignedValues; }
    bool IsCaptionStored() const { return FAssignedValues.Contains(cvTitleCaption); }
    bool IsFontStored() const { return FAssignedValues.Contains(cvTitleFont); }
    bool IsColorStored() const { return FAssignedValues.Contains(cvTitleColor); }
    bool IsAlignmentStored() const { return FAssignedValues.Contains(cvTitleAlignment); }

    // Forgets every set title value (back to the defaults).
    virtual void RestoreDefaults();
    // From another title: the values assigned there.
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

protected:
    void Changed();

private:
    TColumn* FColumn;           // not owned; owns this
    TColumnValues FAssignedValues;   // only cvTitle* values
    String FCaption;            // valid when cvTitleCaption is assigned
    TColor FColor = clBtnFace;  // valid when cvTitleColor is assigned
    TAlignment FAlignment = taLeftJustify;  // valid when cvTitleAlignment is assigned
    std::unique_ptr<TFont> FFont;           // a copy of the grid's TitleFont until cvTitleFont
    mutable bool FSyncingFont = false;      // copying the default in: not a change by the user
    void FontChanged();
};

// ---------------------------------------------------------------------------
// TColumn
// ---------------------------------------------------------------------------

class TColumn : public TCollectionItem {
    VCL_DECLARE_CLASS(TColumn, TCollectionItem)
public:
    // Appends to Collection (normally a TDBGridColumns; may be nullptr).
    explicit TColumn(TCollection* Collection);
    ~TColumn() override;

    // ---- binding ----
    // The grid's columns collection this column belongs to, or nullptr.
    TDBGridColumns* GetColumns() const;
    // The data grid the column belongs to, or nullptr (a loose collection, or
    // a host that is not a TCustomDBGrid).
    TCustomDBGrid* GetGrid() const;
    // What the column asks its grid for defaults and changes; nullptr without one.
    TDBGridColumnsHost* GetGridHost() const;
    const String& GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    // The field named FieldName in the grid's dataset; nullptr without one (also
    // while the dataset is closed). Never a field the dataset no longer has.
    TField* GetField() const;
    // Binds to Value (and takes its name); nullptr unbinds.
    virtual void SetField(TField* Value);

    // ---- appearance ----
    // Pixels. -1 while the column is not shown (not Visible); else the set
    // width, or DefaultWidth.
    virtual int GetWidth() const;
    virtual void SetWidth(int Value);
    // The grid's measure for the field (or its default column width).
    int DefaultWidth() const;
    TColor GetColor() const;
    virtual void SetColor(TColor Value);
    TColor DefaultColor() const;
    // The set alignment, else the field's, else taLeftJustify.
    TAlignment GetAlignment() const;
    virtual void SetAlignment(TAlignment Value);
    TAlignment DefaultAlignment() const;
    // The set flag, else the field's ReadOnly; always true on a read-only grid.
    bool GetReadOnly() const;
    virtual void SetReadOnly(bool Value);
    bool DefaultReadOnly() const;
    TColumnButtonStyle GetButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TColumnButtonStyle Value);
    // Rows of a drop-down list; 7 by default.
    int GetDropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value);
    // Made by the virtual CreateTitle on first use, so a descendant's title class is used.
    TColumnTitle* GetTitle() const;
    void SetTitle(TColumnTitle* Value) { GetTitle()->Assign(Value); }
    // The column's own set values plus those of its Title.
    TColumnValues GetAssignedValues() const;
    // Follows the grid's Font until it is changed (then cvFont).
    TFont* GetFont() const;
    void SetFont(TFont* Value) { GetFont()->Assign(Value); }
    // Values offered by a drop-down list; made on first use.
    TStrings* GetPickList() const;
    void SetPickList(TStrings* Value) { GetPickList()->Assign(Value); }
    // Input method while editing: the set value, else imDontCare and "".
    TImeMode GetImeMode() const { return FAssignedValues.Contains(cvImeMode) ? FImeMode : imDontCare; }
    virtual void SetImeMode(TImeMode Value);
    String GetImeName() const { return FAssignedValues.Contains(cvImeName) ? FImeName : String(); }
    virtual void SetImeName(const String& Value);

    // ---- the structured-field hierarchy (no structured fields: the plain case) ----
    // The flag; a change is reported to the grid, which lays out again.
    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    // False: no column here has sub-columns. The flag set is kept and reported.
    bool GetExpanded() const { return FExpanded && GetExpandable(); }
    virtual void SetExpanded(bool Value);
    bool GetExpandable() const { return false; }
    TColumn* GetParentColumn() const { return nullptr; }
    int Depth() const { return 0; }
    // Visible and under no collapsed parent.
    bool GetShowing() const { return FVisible; }

    // False for the columns the grid made by itself for a dataset's fields.
    bool IsStored() const { return FStored; }
    void SetStored(bool Value) { FStored = Value; }

    bool IsWidthStored() const { return FAssignedValues.Contains(cvWidth); }
    bool IsColorStored() const { return FAssignedValues.Contains(cvColor); }
    bool IsAlignmentStored() const { return FAssignedValues.Contains(cvAlignment); }
    bool IsReadOnlyStored() const { return FAssignedValues.Contains(cvReadOnly); }
    bool IsFontStored() const { return FAssignedValues.Contains(cvFont); }
    bool IsImeModeStored() const { return FAssignedValues.Contains(cvImeMode); }
    bool IsImeNameStored() const { return FAssignedValues.Contains(cvImeName); }
    bool IsPickListStored() const { return FPickList && FPickList->GetCount() > 0; }

    // Forgets every set value, of the column and its title, and the button style.
    virtual void RestoreDefaults();
    // From another column: field name, the values assigned there, title,
    // visibility, button style, drop-down rows. EConvertError for other sources.
    void Assign(TPersistent* Source) override;
    // A list move; the grid lays out again.
    void SetIndex(int Value) override;
    String GetDisplayName() override;

    // For TColumnTitle and the grid.
    void NotifyChanged(bool AllItems) { Changed(AllItems); }

protected:
    // The title object; descendants may return their own title class.
    virtual TColumnTitle* CreateTitle();

private:
    String FFieldName;
    mutable TField* FField = nullptr;   // cache of GetField; checked against the dataset on use
    int FWidth = 64;                    // valid when cvWidth is assigned
    TColor FColor = clWindow;           // valid when cvColor is assigned
    TAlignment FAlignment = taLeftJustify;  // valid when cvAlignment is assigned
    bool FReadOnly = false;             // valid when cvReadOnly is assigned
    TColumnButtonStyle FButtonStyle = cbsAuto;
    int FDropDownRows = 7;
    bool FVisible = true;
    bool FExpanded = true;
    bool FStored = true;
    TColumnValues FAssignedValues;      // the column's own values; never cvTitle*
    mutable std::unique_ptr<TColumnTitle> FTitle;   // owned; made by CreateTitle on first use
    std::unique_ptr<TFont> FFont;                   // a copy of the grid's Font until cvFont
    mutable bool FSyncingFont = false;              // copying the default in: not a change by the user
    mutable std::unique_ptr<TStringList> FPickList; // owned; made on first use
    TImeMode FImeMode = imDontCare;                 // valid when cvImeMode is assigned
    String FImeName;                                // valid when cvImeName is assigned
    void FontChanged();
};

// ---------------------------------------------------------------------------
// TDBGridColumns
// ---------------------------------------------------------------------------

class TDBGridColumns : public TCollection {
    VCL_DECLARE_CLASS(TDBGridColumns, TCollection)
public:
    // Grid may be nullptr (a free-standing collection); ColumnClass is TColumn
    // or a descendant.
    TDBGridColumns(TDBGridColumnsHost* Grid, TClass ColumnClass);

    TDBGridColumnsHost* GetGridHost() const { return FGrid; }
    // The data grid, or nullptr (see TColumn::GetGrid).
    TCustomDBGrid* GetGrid() const;
    // A user column: in csDefault state the grid's own default columns go first.
    TColumn* Add();
    TColumn* GetItem(int Index) const { return ItemAs<TColumn>(Index); }
    TColumn* operator[](int Index) const { return GetItem(Index); }

    TDBGridColumnsState GetState() const;
    // csDefault: drops the user columns (the grid makes default ones at its next
    // layout); csCustomized: keeps the columns and marks them user-defined.
    void SetState(TDBGridColumnsState Value);

    // User columns for every visible field of the grid's dataset, replacing
    // the current ones. Nothing without an open dataset.
    void RebuildColumns();
    // RestoreDefaults on every column, as one change.
    void RestoreDefaults();
    // Replaces the columns with default (not stored) ones for DataSet's visible
    // fields; the grid's layout calls it in csDefault state. Keeps the columns
    // when they already match the fields, so nothing changes at every layout.
    void BuildDefaultColumns(TDataSet* DataSet);

    TPersistent* GetOwner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TDBGridColumnsHost* FGrid;   // not owned; owns this
};

} // namespace vcl
