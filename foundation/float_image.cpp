#include "foundation/float_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "foundation/assert.h"
#include "foundation/colour_hsv.h"
#include "foundation/runtime.h"

OvTypeInfo ovFloatImageType = OV_TYPE_INFO(OvFloatImage, ovDestructFloatImage, 1);

namespace {

// Below this an alpha counts as none, so that near-transparent pixels do not carry colours
// divided by almost nothing.
constexpr float threshold = 0.00001f;

inline OvColor transparent() {
    return OvColor{0, 0, 0, 0};
}

/*
 * Lightness of the base for modes 7 and 8: the middle of its largest and smallest component.
 */
inline float lightness(const OvColor& c) {
    float hi = std::max(c.red, std::max(c.green, c.blue));
    float lo = std::min(c.red, std::min(c.green, c.blue));
    return (hi + lo) / 2;
}

inline OvColor mixColours(const OvColor& b, const OvColor& t, float f, float alpha) {
    return OvColor{(1 - f) * b.red + f * t.red, (1 - f) * b.green + f * t.green,
                   (1 - f) * b.blue + f * t.blue, alpha};
}

/*
 * Mode 9: shifts the base's hue away from the top's and drains its chroma, the more the
 * closer the two hues are; hues more than 60 degrees apart are left alone. Only the top's
 * hue is read.
 */
OvColor removeHue(const OvColor& b, const OvColor& t, float factor) {
    float hsvB[3], hsvT[3];
    ovConvertRGBToHSV(hsvB, &b);
    ovConvertRGBToHSV(hsvT, &t);
    double f = factor;
    double hb = hsvB[0];
    double cb = static_cast<double>(hsvB[1]) * hsvB[2];
    double lb = hsvB[2] - cb / 2;
    double ht = hsvT[0];
    double dh = ht - hb;
    if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    if (std::fabs(dh) > 60) {
        if (b.alpha == 0) return transparent();
        return b;
    }
    double w = 1 - std::fabs(dh) / 60;
    double target;
    if (dh < 0) {
        target = ht + 60;
    } else {
        target = ht - 60;
        if (target < 0 && hb > 180) target += 360;
    }
    double n;
    if (f > 0.99999 || f > w) {
        n = target;
    } else {
        double k = (1 - w) / (1 - f);
        n = k * target + (1 - k) * hb;
    }
    if (hb - n == -360) n = hb;
    double h = std::fmod(f * n + (1 - f) * hb, 360.0);
    if (h < 0) h += 360;
    if (h >= 360) h = 0;
    double k2 = cb * (1 - f * w);
    double v = lb + k2 / 2;
    double s = k2 / (v == 0 ? 0.00001 : v);
    float hsv[3] = {static_cast<float>(h), static_cast<float>(s), static_cast<float>(v)};
    OvColor out;
    ovConvertHSVToRGB(&out, hsv);
    out.alpha = static_cast<float>(b.alpha * (1 - f * cb * w));
    if (out.alpha == 0) return transparent();
    return out;
}

/*
 * One colour of one mode; the table of the modes lives here and nowhere else.
 */
template <int Mode> inline OvColor blendOne(const OvColor& b, const OvColor& t, float f) {
    if constexpr (Mode == OV_BLEND_BASE) {
        if (!(b.alpha > threshold)) return transparent();
        return b;
    } else if constexpr (Mode == OV_BLEND_MIX) {
        float a = (1 - f) * b.alpha + f * t.alpha;
        if (!(a > threshold)) return transparent();
        float wb = (1 - f) * b.alpha, wt = f * t.alpha;
        return OvColor{(wb * b.red + wt * t.red) / a, (wb * b.green + wt * t.green) / a,
                       (wb * b.blue + wt * t.blue) / a, a};
    } else if constexpr (Mode == OV_BLEND_OVER) {
        float ft = f * t.alpha;
        float a = b.alpha + ft * (1 - b.alpha);
        if (!(a > threshold)) return transparent();
        float wb = (1 - ft) * b.alpha;
        return OvColor{(wb * b.red + ft * t.red) / a, (wb * b.green + ft * t.green) / a,
                       (wb * b.blue + ft * t.blue) / a, a};
    } else if constexpr (Mode == OV_BLEND_ATOP) {
        if (!(b.alpha > threshold)) return transparent();
        float ft = f * t.alpha;
        return OvColor{(1 - ft) * b.red + ft * t.red, (1 - ft) * b.green + ft * t.green,
                       (1 - ft) * b.blue + ft * t.blue, b.alpha};
    } else if constexpr (Mode == OV_BLEND_TINT) {
        float a = ((1 - f) * b.alpha + f * t.alpha) * b.alpha;
        if (!(a > threshold)) return transparent();
        return mixColours(b, t, f, a);
    } else if constexpr (Mode == OV_BLEND_MULTIPLY) {
        float ft = f * t.alpha;
        return OvColor{b.red * (1 - ft) + b.red * t.red * ft,
                       b.green * (1 - ft) + b.green * t.green * ft,
                       b.blue * (1 - ft) + b.blue * t.blue * ft, b.alpha};
    } else if constexpr (Mode == OV_BLEND_SCREEN) {
        float ft = f * t.alpha;
        auto screen = [ft](float bc, float tc) {
            return bc * (1 - ft) + (1 - (1 - bc) * (1 - tc)) * ft;
        };
        return OvColor{screen(b.red, t.red), screen(b.green, t.green), screen(b.blue, t.blue),
                       b.alpha};
    } else if constexpr (Mode == OV_BLEND_DARK_OPAQUE) {
        if (!(t.alpha > threshold)) return transparent();
        return mixColours(b, t, f, b.alpha * ((1 - f) + f * t.alpha * (1 - lightness(b))));
    } else if constexpr (Mode == OV_BLEND_LIGHT_OPAQUE) {
        if (!(t.alpha > threshold)) return transparent();
        return mixColours(b, t, f, b.alpha * ((1 - f) + f * t.alpha * lightness(b)));
    } else {
        return removeHue(b, t, f);
    }
}

template <int Mode>
void blendRun(OvColor* d, const OvColor* b, const OvColor* t, uint64_t count, bool bStep, float f,
              bool tStep) {
    size_t bi = bStep ? 1 : 0, ti = tStep ? 1 : 0;
    for (uint64_t i = 0; i < count; i++, b += bi, t += ti)
        d[i] = blendOne<Mode>(*b, *t, f);
}

// The runs by mode, so that the mode is looked up once for a whole run.
using BlendRunFunction = void (*)(OvColor*, const OvColor*, const OvColor*, uint64_t, bool, float,
                                  bool);
constexpr BlendRunFunction blendRuns[] = {blendRun<0>, blendRun<1>, blendRun<2>, blendRun<3>,
                                          blendRun<4>, blendRun<5>, blendRun<6>, blendRun<7>,
                                          blendRun<8>, blendRun<9>};

OvFloatImage* allocImage(uint32_t width, uint32_t height) {
    auto* image = ovNewStructOf<OvFloatImage>(&ovFloatImageType);
    image->width = width;
    image->height = height;
    uint64_t count = static_cast<uint64_t>(width) * height;
    image->pixels = nullptr;
    OvOnFailure dropImage{[&] { ovRelease(image); }};
    if (count) image->pixels = static_cast<OvColor*>(ovMallocOrFail(count * sizeof(OvColor)));
    return image;
}

/*
 * A new image holding a copy of width x height pixels.
 */
OvFloatImage* copyImage(const OvColor* pixels, uint32_t width, uint32_t height) {
    OvFloatImage* image = allocImage(width, height);
    uint64_t count = static_cast<uint64_t>(width) * height;
    if (count) std::memcpy(image->pixels, pixels, count * sizeof(OvColor));
    return image;
}

/*
 * The transfer curve of the scaling functions and its inverse (T(0.5) = 0.2): averaging in
 * this space keeps thin dark lines from washing out when an image shrinks.
 */
inline float toTransfer(float c) {
    return 0.25f * c / (1 - 0.75f * c);
}
inline float fromTransfer(float x) {
    return x / (0.75f * x + 0.25f);
}

/*
 * The one temporary copy in transfer space that both scalers work on (malloc, caller frees).
 */
OvColor* transferCopy(const OvFloatImage* image) {
    uint64_t count = static_cast<uint64_t>(image->width) * image->height;
    auto* out =
        static_cast<OvColor*>(ovMallocOrFail(std::max<uint64_t>(count, 1) * sizeof(OvColor)));
    for (uint64_t i = 0; i < count; i++) {
        const OvColor& c = image->pixels[i];
        out[i] = OvColor{toTransfer(c.red), toTransfer(c.green), toTransfer(c.blue), c.alpha};
    }
    return out;
}

/*
 * Bytes a pixel in the image-level conversions: RGB packs three, every other layout four.
 */
inline uint64_t bytesPerPixel(int32_t layout) {
    return layout == OV_PIXEL_RGB ? 3 : 4;
}

} // namespace

OvFloatImage* ovNewFloatImage(uint32_t width, uint32_t height, const OvColor* color) {
    OvFloatImage* image = allocImage(width, height);
    if (color) {
        uint64_t count = static_cast<uint64_t>(width) * height;
        for (uint64_t i = 0; i < count; i++)
            image->pixels[i] = *color;
    }
    return image;
}

OvFloatImage* ovNewFloatImageCopy(const OvFloatImage* source) {
    return copyImage(source->pixels, source->width, source->height);
}

void ovDestructFloatImage(void* record) {
    std::free(static_cast<OvFloatImage*>(record)->pixels);
}

void ovGetFloatImageSize(const OvFloatImage* image, uint32_t* width, uint32_t* height) {
    *width = image->width;
    *height = image->height;
}

/*
 * The mode is looked up once for the whole run; each mode's loop is its own instantiation.
 * Every colour is computed from copies of its inputs before it is written, so the
 * destination may be the base run.
 */
void ovBlendColors(OvColor* destination, const OvColor* base, const OvColor* top, int32_t mode,
                   uint64_t count, bool baseAdvances, float factor, bool topAdvances) {
    if (count == 0 || mode < 0 || mode >= static_cast<int32_t>(std::size(blendRuns))) return;
    blendRuns[mode](destination, base, top, count, baseAdvances, factor, topAdvances);
}

/*
 * A top that lies wholly or partly outside the base is clipped to the overlap; one that
 * misses the base altogether (or an offset far enough to overflow 32 bits) leaves an
 * unchanged copy. Modes from 10 up write nothing into the overlap, so the result starts as
 * a copy of the base in every case and only overlap rows are blended into it.
 */
OvFloatImage* ovBlendFloatImages(const OvColor* basePixels, uint32_t baseWidth, uint32_t baseHeight,
                                 const OvColor* topPixels, uint32_t topWidth, uint32_t topHeight,
                                 float factor, int32_t mode, int32_t x, int32_t y) {
    bool baseHasArea = baseWidth != 0 && baseHeight != 0;
    bool topHasArea = topWidth != 0 && topHeight != 0;
    if (!topHasArea) {
        OvFloatImage* out = copyImage(basePixels, baseWidth, baseHeight);
        for (uint32_t row = 0; row < baseHeight && baseHasArea; row++) {
            OvColor* d = out->pixels + static_cast<uint64_t>(row) * baseWidth;
            ovBlendColors(d, d, topPixels, mode, baseWidth, true, factor, false);
        }
        return out;
    }
    if (!baseHasArea) {
        OvFloatImage* out = allocImage(topWidth, topHeight);
        for (uint32_t row = 0; row < topHeight; row++) {
            uint64_t at = static_cast<uint64_t>(row) * topWidth;
            OvColor* d = out->pixels + at;
            // Modes that write nothing leave the result the colour that stands for the base.
            for (uint32_t i = 0; i < topWidth; i++)
                d[i] = *basePixels;
            ovBlendColors(d, basePixels, topPixels + at, mode, topWidth, false, factor, true);
        }
        return out;
    }
    OvFloatImage* out = copyImage(basePixels, baseWidth, baseHeight);
    int64_t left = std::max<int64_t>(x, 0);
    int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + topWidth, baseWidth);
    int64_t bottom = std::max<int64_t>(y, 0);
    int64_t topEdge = std::min<int64_t>(static_cast<int64_t>(y) + topHeight, baseHeight);
    if (right <= left || topEdge <= bottom) return out;
    int64_t topColumn = left - x;
    for (int64_t row = bottom; row < topEdge; row++) {
        OvColor* d = out->pixels + row * baseWidth + left;
        const OvColor* t = topPixels + (row - y) * topWidth + topColumn;
        ovBlendColors(d, d, t, mode, static_cast<uint64_t>(right - left), true, factor, true);
    }
    return out;
}

OvFloatImage* ovBlendFloatImageWithColor(const OvFloatImage* image, const OvColor* color,
                                         int32_t mode, float factor) {
    return ovBlendFloatImages(image->pixels, image->width, image->height, color, 0, 0, factor, mode,
                              0, 0);
}

OvFloatImage* ovBlendFloatImageWithImage(const OvFloatImage* base, const OvFloatImage* top,
                                         int32_t mode, int32_t x, int32_t y, float factor) {
    return ovBlendFloatImages(base->pixels, base->width, base->height, top->pixels, top->width,
                              top->height, factor, mode, x, y);
}

OvFloatImage* ovBlendColorWithFloatImage(const OvColor* color, const OvFloatImage* image,
                                         int32_t mode, float factor) {
    return ovBlendFloatImages(color, 0, 0, image->pixels, image->width, image->height, factor, mode,
                              0, 0);
}

/*
 * Each result pixel is the alpha-weighted mean of a 2 x 2 block in transfer space. Colours
 * are weighted by alpha so that transparent neighbours (whose colour means nothing) do not
 * darken an edge; the alpha is the plain mean.
 */
/*
 * A clear pixel whose colour lies within 0 to 1 adds a zero to every sum of its block, which
 * changes no sum: it is passed over without its transfer (most of an icon is clear).
 */
OvFloatImage* ovNewFloatImageHalfSize(const OvFloatImage* image) {
    uint32_t w = image->width / 2, h = image->height / 2;
    OvFloatImage* out = allocImage(w, h);
    if (w == 0 || h == 0) return out;
    const OvColor* src = image->pixels;
    uint64_t stride = image->width;
    for (uint32_t row = 0; row < h; row++) {
        for (uint32_t col = 0; col < w; col++) {
            const OvColor* p = src + 2 * static_cast<uint64_t>(row) * stride + 2 * col;
            const OvColor* block[4] = {p, p + 1, p + stride, p + stride + 1};
            float a = 0, r = 0, g = 0, b = 0;
            for (const OvColor* c : block) {
                a += c->alpha;
                if (c->alpha == 0 && c->red >= 0 && c->red <= 1 && c->green >= 0 && c->green <= 1 &&
                    c->blue >= 0 && c->blue <= 1)
                    continue;
                r += c->alpha * toTransfer(c->red);
                g += c->alpha * toTransfer(c->green);
                b += c->alpha * toTransfer(c->blue);
            }
            OvColor& d = out->pixels[static_cast<uint64_t>(row) * w + col];
            if (a > threshold)
                d = OvColor{fromTransfer(r / a), fromTransfer(g / a), fromTransfer(b / a), a / 4};
            else
                d = OvColor{0, 0, 0, a};
        }
    }
    return out;
}

/*
 * Box filter: result pixel (i, j) covers source x from i sx to (i+1) sx and y from j sy to
 * (j+1) sy. Row by row: the source rows a result row covers are added with their vertical
 * coverage into a row of accumulators, each spread over the result pixels it meets with its
 * horizontal coverage. An empty source gives a transparent result; an empty result size
 * gives an empty image.
 */
OvFloatImage* ovNewFloatImageResized(const OvFloatImage* image, uint32_t width, uint32_t height) {
    OvFloatImage* out = allocImage(width, height);
    uint64_t count = static_cast<uint64_t>(width) * height;
    if (count == 0) return out;
    if (image->width == 0 || image->height == 0) {
        for (uint64_t i = 0; i < count; i++)
            out->pixels[i] = transparent();
        return out;
    }
    double sx = static_cast<double>(image->width) / width;
    double sy = static_cast<double>(image->height) / height;
    double norm = 1 / (sx * sy);
    OvColor* src = transferCopy(image);
    auto* acc =
        static_cast<double*>(ovMallocOrFail(static_cast<uint64_t>(width) * 4 * sizeof(double)));
    for (uint32_t j = 0; j < height; j++) {
        std::fill(acc, acc + static_cast<uint64_t>(width) * 4, 0.0);
        double y0 = j * sy, y1 = (j + 1) * sy;
        uint32_t rowEnd = static_cast<uint32_t>(std::min<double>(std::ceil(y1), image->height));
        for (uint32_t r = static_cast<uint32_t>(y0); r < rowEnd; r++) {
            double wy = std::min(y1, r + 1.0) - std::max(y0, static_cast<double>(r));
            if (wy <= 0) continue;
            const OvColor* srow = src + static_cast<uint64_t>(r) * image->width;
            uint32_t k = 0;
            for (uint32_t c = 0; c < image->width; c++) {
                // Result pixels that source column c meets: from the current k on.
                while (k < width && (k + 1) * sx <= c)
                    k++;
                for (uint32_t kk = k; kk < width && kk * sx < c + 1.0; kk++) {
                    double wx = std::min((kk + 1) * sx, c + 1.0) - std::max(kk * sx, double(c));
                    if (wx <= 0) continue;
                    double wgt = wx * wy;
                    double* a = acc + 4 * static_cast<uint64_t>(kk);
                    a[0] += wgt * srow[c].red;
                    a[1] += wgt * srow[c].green;
                    a[2] += wgt * srow[c].blue;
                    a[3] += wgt * srow[c].alpha;
                }
            }
        }
        OvColor* d = out->pixels + static_cast<uint64_t>(j) * width;
        for (uint32_t i = 0; i < width; i++) {
            const double* a = acc + 4 * static_cast<uint64_t>(i);
            d[i] = OvColor{fromTransfer(static_cast<float>(a[0] * norm)),
                           fromTransfer(static_cast<float>(a[1] * norm)),
                           fromTransfer(static_cast<float>(a[2] * norm)),
                           static_cast<float>(a[3] * norm)};
        }
    }
    std::free(acc);
    std::free(src);
    return out;
}

void ovFillFloatImageWithUInt8(OvFloatImage* image, const uint8_t* bytes, bool flip,
                               int32_t layout) {
    uint64_t step = bytesPerPixel(layout);
    uint64_t rowBytes = static_cast<uint64_t>(image->width) * step;
    if (layout == OV_PIXEL_RGBA) {
        // Every read-back picture comes this way: the pixel conversion's values, by table.
        static const auto levels = [] {
            std::array<float, 256> table{};
            for (int i = 0; i < 256; i++) {
                const uint8_t level[4] = {static_cast<uint8_t>(i), 0, 0, 255};
                OvColor c;
                ovFillColorWithUInt8(&c, level, OV_PIXEL_RGBA);
                table[static_cast<size_t>(i)] = c.red;
            }
            return table;
        }();
        for (uint32_t row = 0; row < image->height; row++) {
            uint32_t byteRow = flip ? image->height - 1 - row : row;
            const uint8_t* b = bytes + byteRow * rowBytes;
            OvColor* d = image->pixels + static_cast<uint64_t>(row) * image->width;
            for (uint32_t i = 0; i < image->width; i++, b += 4)
                d[i] = b[3] == 0 ? OvColor{0, 0, 0, 0}
                                 : OvColor{levels[b[0]], levels[b[1]], levels[b[2]], levels[b[3]]};
        }
        return;
    }
    for (uint32_t row = 0; row < image->height; row++) {
        uint32_t byteRow = flip ? image->height - 1 - row : row;
        const uint8_t* b = bytes + byteRow * rowBytes;
        OvColor* d = image->pixels + static_cast<uint64_t>(row) * image->width;
        for (uint32_t i = 0; i < image->width; i++, b += step)
            ovFillColorWithUInt8(d + i, b, layout);
    }
}

void ovFillUInt8ArrayWithFloatImage(const OvFloatImage* image, uint8_t* bytes, bool flip,
                                    int32_t layout) {
    uint64_t count = static_cast<uint64_t>(image->width) * image->height;
    if (!flip) {
        ovFillUInt8ArrayWithColors(bytes, image->pixels, layout, count);
        return;
    }
    uint64_t rowBytes = static_cast<uint64_t>(image->width) * bytesPerPixel(layout);
    for (uint32_t row = 0; row < image->height; row++) {
        uint8_t* b = bytes + (image->height - 1 - row) * rowBytes;
        ovFillUInt8ArrayWithColors(b, image->pixels + static_cast<uint64_t>(row) * image->width,
                                   layout, image->width);
    }
}
