// draw-photos: paints a studio photo of every product of the sample shop and
// stores it with a long description, so the sample has real pictures and memo
// texts to show.
//
//   draw-photos SHOP.db
//
// Adds the columns products.photo (GRAPHIC) and products.details (CLOB) when the
// table lacks them, then fills both for every product in one transaction (all
// or nothing; running it again gives the same database). Most photos are
// 640 x 480 JPEGs; products 3, 13, 23 get a PNG, 7 and 17 a 320 x 240 BMP, and
// 11 and 22 no photo. Everything is drawn here from the product's name and
// category: a backdrop, a floor, the object in soft light and its shadow.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "vcl/db/Sqlite.h"
#include "vcl/graphics/Codecs.h"

using namespace vcl;

namespace {

struct TRgb {
    double R, G, B;
};

TRgb Mix(TRgb A, TRgb B, double T) { return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T}; }
TRgb Scale(TRgb A, double K) { return {A.R * K, A.G * K, A.B * K}; }
uint32_t Pack(TRgb C) {
    auto c = [](double v) { return uint32_t(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); };
    return (c(C.R) << 16) | (c(C.G) << 8) | c(C.B);
}
TRgb Unpack(uint32_t P) { return {double((P >> 16) & 0xFF), double((P >> 8) & 0xFF), double(P & 0xFF)}; }

// Coordinates in [0, 1] x [0, 0.75] of the picture, so shapes keep their places
// at every size.
class TStudio {
public:
    TStudio(int W, int H) : FSurface(W, H), FW(W), FH(H) {}

    void Backdrop(TRgb Wall, TRgb Floor, double Horizon) {
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x) {
                const double u = double(x) / FW, v = double(y) / FW;
                const double light = 1.1 - 0.35 * std::hypot(u - 0.35, v - 0.2);
                TRgb c = v < Horizon ? Scale(Wall, light) : Scale(Floor, light * (0.85 + 0.3 * (v - Horizon)));
                FSurface.SetPixel(x, y, Pack(c));
            }
    }
    // A soft dark ellipse on the floor.
    void Shadow(double Cx, double Cy, double Rx, double Ry) {
        Each(Cx - Rx * 1.5, Cy - Ry * 1.5, Cx + Rx * 1.5, Cy + Ry * 1.5, [&](double u, double v, TRgb& c) {
            const double d = std::hypot((u - Cx) / Rx, (v - Cy) / Ry);
            if (d < 1.5) c = Scale(c, 1.0 - 0.45 * std::fmax(0.0, std::fmin(1.0, 1.5 - d)));
        });
    }
    // A ball-lit ellipse.
    void Ball(double Cx, double Cy, double Rx, double Ry, TRgb Colour) {
        Each(Cx - Rx, Cy - Ry, Cx + Rx, Cy + Ry, [&](double u, double v, TRgb& c) {
            const double nx = (u - Cx) / Rx, ny = (v - Cy) / Ry, d = nx * nx + ny * ny;
            if (d > 1) return;
            const double nz = std::sqrt(1 - d);
            const double lambert = std::fmax(0.0, -0.45 * nx - 0.55 * ny + 0.7 * nz);
            const double shine = std::pow(std::fmax(0.0, -0.3 * nx - 0.4 * ny + 0.87 * nz), 40);
            c = Mix(Scale(Colour, 0.35 + 0.75 * lambert), TRgb{255, 255, 255}, shine * 0.8);
        });
    }
    // An upright cylinder seen from the front: a rectangle lit across.
    void Cylinder(double L, double T, double R, double B, TRgb Colour) {
        Each(L, T, R, B, [&](double u, double, TRgb& c) {
            const double nx = 2 * (u - L) / (R - L) - 1, nz = std::sqrt(std::fmax(0.0, 1 - nx * nx));
            const double lambert = std::fmax(0.0, -0.5 * nx + 0.85 * nz);
            const double shine = std::pow(std::fmax(0.0, -0.35 * nx + 0.94 * nz), 30);
            c = Mix(Scale(Colour, 0.35 + 0.7 * lambert), TRgb{255, 255, 255}, shine * 0.6);
        });
    }
    // A flat box face with a light gradient from its top left.
    void Slab(double L, double T, double R, double B, TRgb Colour) {
        Each(L, T, R, B, [&](double u, double v, TRgb& c) {
            c = Scale(Colour, 1.05 - 0.35 * ((u - L) / (R - L + 1e-9) * 0.5 + (v - T) / (B - T + 1e-9) * 0.5));
        });
    }
    // A ring between radii Inner and Outer.
    void Ring(double Cx, double Cy, double Inner, double Outer, TRgb Colour) {
        Each(Cx - Outer, Cy - Outer, Cx + Outer, Cy + Outer, [&](double u, double v, TRgb& c) {
            const double d = std::hypot(u - Cx, v - Cy);
            if (d >= Inner && d <= Outer) c = Scale(Colour, 0.6 + 0.5 * (Cy - v + Outer) / (2 * Outer));
        });
    }
    // A thick line from (X0, Y0) to (X1, Y1).
    void Rod(double X0, double Y0, double X1, double Y1, double Thick, TRgb Colour) {
        Each(std::fmin(X0, X1) - Thick, std::fmin(Y0, Y1) - Thick, std::fmax(X0, X1) + Thick,
             std::fmax(Y0, Y1) + Thick, [&](double u, double v, TRgb& c) {
                 const double dx = X1 - X0, dy = Y1 - Y0;
                 const double t = std::fmax(0.0, std::fmin(1.0, ((u - X0) * dx + (v - Y0) * dy) / (dx * dx + dy * dy)));
                 if (std::hypot(u - X0 - t * dx, v - Y0 - t * dy) <= Thick) c = Colour;
             });
    }
    // A triangle, lit flat.
    void Triangle(double Ax, double Ay, double Bx, double By, double Cx, double Cy, TRgb Colour) {
        Each(std::fmin(Ax, std::fmin(Bx, Cx)), std::fmin(Ay, std::fmin(By, Cy)), std::fmax(Ax, std::fmax(Bx, Cx)),
             std::fmax(Ay, std::fmax(By, Cy)), [&](double u, double v, TRgb& c) {
                 auto side = [&](double x0, double y0, double x1, double y1) {
                     return (x1 - x0) * (v - y0) - (y1 - y0) * (u - x0);
                 };
                 const double a = side(Ax, Ay, Bx, By), b = side(Bx, By, Cx, Cy), d = side(Cx, Cy, Ax, Ay);
                 if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0))
                     c = Scale(Colour, 0.8 + 0.3 * (1 - (v - Ay) * 2));
             });
    }
    // Film grain, the same for the same seed.
    void Grain(uint32_t Seed) {
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x) {
                Seed = Seed * 1664525u + 1013904223u;
                const double n = double(int(Seed >> 28) - 8) * 0.6;
                TRgb c = Unpack(FSurface.Pixel(x, y));
                FSurface.SetPixel(x, y, Pack({c.R + n, c.G + n, c.B + n}));
            }
    }
    const TSurface& Surface() const { return FSurface; }

private:
    // Runs Shade over the pixels of the box (picture units), with the pixel's colour.
    void Each(double L, double T, double R, double B, const std::function<void(double, double, TRgb&)>& Shade) {
        const int x0 = std::max(0, int(L * FW)), x1 = std::min(FW, int(std::ceil(R * FW)) + 1);
        const int y0 = std::max(0, int(T * FW)), y1 = std::min(FH, int(std::ceil(B * FW)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double u = (x + 0.5) / FW, v = (y + 0.5) / FW;
                TRgb c = Unpack(FSurface.Pixel(x, y)), before = c;
                Shade(u, v, c);
                if (c.R != before.R || c.G != before.G || c.B != before.B) FSurface.SetPixel(x, y, Pack(c));
            }
    }
    TSurface FSurface;
    int FW, FH;
};

bool Has(const std::string& Name, const char* Word) { return Name.find(Word) != std::string::npos; }

TRgb Hue(int Id) {
    static const TRgb hues[] = {{200, 60, 50}, {40, 110, 190}, {60, 150, 80}, {220, 160, 40},
                                {120, 70, 160}, {30, 140, 150}, {180, 90, 40}};
    return hues[Id % 7];
}

void DrawProduct(TStudio& S, int Id, const std::string& Name, const std::string& Category) {
    const TRgb wall = Category == "Kitchen" ? TRgb{226, 220, 204} : Category == "Outdoor" ? TRgb{196, 214, 224}
                      : Category == "Furniture" ? TRgb{222, 208, 190} : TRgb{214, 214, 220};
    S.Backdrop(wall, Scale(wall, 0.72), 0.5);
    const TRgb hue = Hue(Id), dark = {60, 55, 50}, metal = {180, 182, 188};
    if (Has(Name, "Mug")) {
        S.Shadow(0.52, 0.64, 0.2, 0.04);
        S.Ring(0.66, 0.45, 0.05, 0.085, hue);
        S.Cylinder(0.36, 0.28, 0.66, 0.64, hue);
        S.Ball(0.51, 0.29, 0.15, 0.025, Scale(hue, 0.5));
    } else if (Has(Name, "Kettle")) {
        S.Shadow(0.5, 0.66, 0.24, 0.045);
        S.Triangle(0.66, 0.45, 0.84, 0.28, 0.7, 0.52, Scale(hue, 0.9));
        S.Ball(0.5, 0.47, 0.22, 0.19, hue);
        S.Ball(0.5, 0.27, 0.06, 0.03, dark);
        S.Ring(0.5, 0.33, 0.14, 0.16, dark);
    } else if (Has(Name, "Lamp") || Has(Name, "Light")) {
        S.Shadow(0.45, 0.67, 0.18, 0.035);
        S.Ball(0.45, 0.64, 0.16, 0.035, dark);
        S.Rod(0.45, 0.63, 0.38, 0.38, 0.012, metal);
        S.Rod(0.38, 0.38, 0.58, 0.22, 0.012, metal);
        S.Triangle(0.58, 0.16, 0.73, 0.3, 0.55, 0.34, hue);
        S.Ball(0.62, 0.3, 0.05, 0.03, {255, 244, 200});
    } else if (Has(Name, "Clock")) {
        S.Shadow(0.5, 0.67, 0.2, 0.035);
        S.Ball(0.5, 0.4, 0.24, 0.24, hue);
        S.Ball(0.5, 0.4, 0.2, 0.2, {248, 246, 240});
        S.Rod(0.5, 0.4, 0.5, 0.25, 0.01, dark);
        S.Rod(0.5, 0.4, 0.6, 0.45, 0.012, dark);
        S.Ball(0.5, 0.4, 0.015, 0.015, dark);
    } else if (Has(Name, "Chair") || Has(Name, "Stool")) {
        const TRgb wood = {166, 116, 70};
        S.Shadow(0.5, 0.68, 0.26, 0.04);
        for (double x : {0.32, 0.64}) S.Slab(x, 0.44, x + 0.04, 0.68, Scale(wood, 0.8));
        if (!Has(Name, "Stool")) {
            for (double x : {0.33, 0.63}) S.Slab(x, 0.1, x + 0.04, 0.42, Scale(wood, 0.85));
            S.Slab(0.33, 0.08, 0.67, 0.26, wood);
        }
        S.Slab(0.29, 0.4, 0.71, 0.46, Scale(wood, 1.1));
    } else if (Has(Name, "pack") || Has(Name, "Pack")) {
        S.Shadow(0.5, 0.68, 0.24, 0.04);
        S.Rod(0.4, 0.16, 0.6, 0.16, 0.03, dark);
        S.Cylinder(0.3, 0.18, 0.7, 0.66, hue);
        S.Slab(0.38, 0.42, 0.62, 0.6, Scale(hue, 0.75));
        S.Rod(0.4, 0.42, 0.6, 0.42, 0.006, metal);
    } else {
        // A parcel: what the shop has no picture of.
        S.Shadow(0.5, 0.66, 0.26, 0.04);
        S.Slab(0.28, 0.3, 0.72, 0.66, {196, 160, 112});
        S.Slab(0.47, 0.3, 0.53, 0.66, {230, 220, 190});
    }
    S.Grain(uint32_t(Id) * 2654435761u);
}

std::string Details(const std::string& Name, const std::string& Category, const std::string& Description) {
    std::string d = Name + ", from the " + Category + " range. " + Description;
    for (char& c : d)
        if (c == '\n') c = ' ';
    d += " Every piece is checked by hand before it leaves the workshop, and it comes in recycled packaging "
         "without plastic. Care: wipe with a damp cloth; no harsh cleaners. Spare parts are kept for ten "
         "years, and a repair costs no more than the postage within the first two years. Delivery takes "
         "three to five working days; returns are free for thirty days, in the original box if you still "
         "have it.\nQuestions about the " + Name + "? Our shop staff answer within a day.";
    return d;
}

std::string PhotoOf(int Id, const std::string& Name, const std::string& Category) {
    const bool bmp = Id == 7 || Id == 17, png = Id == 3 || Id == 13 || Id == 23;
    TStudio studio(bmp ? 320 : 640, bmp ? 240 : 480);
    DrawProduct(studio, Id, Name, Category);
    const std::vector<uint8_t> bytes = bmp   ? EncodeBmp(studio.Surface())
                                       : png ? EncodePng(studio.Surface())
                                             : EncodeJpeg(studio.Surface(), 85);
    return std::string(bytes.begin(), bytes.end());
}

bool HasColumn(TSqliteDatabase& Db, const char* Name) {
    TSqliteStatement q(Db, "SELECT 1 FROM pragma_table_info('products') WHERE name = ?");
    q.BindText(1, Name);
    return q.Step();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-photos SHOP.db\n");
        return 2;
    }
    try {
        TSqliteDatabase db(argv[1], TSqliteOpenMode::ReadWrite);
        db.Exec("BEGIN");
        if (!HasColumn(db, "photo")) db.Exec("ALTER TABLE products ADD COLUMN photo GRAPHIC");
        if (!HasColumn(db, "details")) db.Exec("ALTER TABLE products ADD COLUMN details CLOB");
        struct TProduct {
            int Id;
            std::string Name, Category, Description;
        };
        std::vector<TProduct> products;
        {
            TSqliteStatement q(db, "SELECT id, name, category, coalesce(description, '') FROM products ORDER BY id");
            while (q.Step())
                products.push_back({int(q.ColumnInt64(0)), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3)});
        }
        TSqliteStatement update(db, "UPDATE products SET photo = ?, details = ? WHERE id = ?");
        for (const TProduct& p : products) {
            if (p.Id == 11 || p.Id == 22) update.BindNull(1);
            else update.BindBlob(1, PhotoOf(p.Id, p.Name, p.Category));
            update.BindText(2, Details(p.Name, p.Category, p.Description));
            update.BindInt64(3, p.Id);
            update.Step();
            update.Reset();
        }
        db.Exec("COMMIT");
        std::printf("draw-photos: %zu products in %s\n", products.size(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw-photos: %s\n", e.what());
        return 1;
    }
    return 0;
}
