// A TDBGrid over a SQLite table of its own, filling a form on the headless
// host: the shared start of the grid benchmarks. The database lives in a
// temporary file removed with the object.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "vcl/controls/Controls.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"

namespace benchsupport {

struct TTableGrid {
    std::string Path;
    std::unique_ptr<vcl::TOffscreenHost> Host;
    vcl::TForm* Form = nullptr;
    vcl::TSqliteDataSet* Table = nullptr;
    vcl::TDBGrid* Grid = nullptr;

    // CreateSql makes the table People, FillSql fills it; the grid shows it open.
    TTableGrid(int Width, int Height, const std::string& CreateSql, const std::string& FillSql) {
        char file[] = "/tmp/cw_bench_grid_XXXXXX";
        const int fd = mkstemp(file);
        if (fd >= 0) close(fd);
        Path = file;
        std::remove(Path.c_str());
        vcl::ResetWindowSystem();
        Host = std::make_unique<vcl::TOffscreenHost>(Width, Height);
        Form = new vcl::TForm(nullptr);
        Form->SetBounds(0, 0, Width, Height);
        auto* conn = new vcl::TSqliteConnection(Form);
        conn->SetDatabaseName(Path);
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL(CreateSql);
        conn->ExecSQL(FillSql);
        Table = new vcl::TSqliteDataSet(Form);
        Table->SetConnection(conn);
        Table->SetTableName("People");
        auto* source = new vcl::TDataSource(Form);
        source->SetDataSet(Table);
        Grid = new vcl::TDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(vcl::alClient);
        Grid->SetDataSource(source);
        Form->Show();
        Table->Open();
    }
    ~TTableGrid() {
        delete Form;
        Host.reset();
        std::remove(Path.c_str());
    }
    TTableGrid(const TTableGrid&) = delete;
    TTableGrid& operator=(const TTableGrid&) = delete;
};

} // namespace benchsupport
