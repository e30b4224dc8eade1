// Checks the pictures the program embeds: the four sprite sheets, the four
// portraits and the icon. The engine composites a sheet's frames with the
// mask below them and places them by fixed rows and columns, so a picture
// that breaks the colour conventions or moves a hand by one pixel shows on
// the user's screen as a white box or a character floating beside the window.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const rgb&, const rgb&) = default;
};

constexpr rgb black{0, 0, 0};
constexpr rgb white{255, 255, 255};

std::string describe(rgb c) {
    std::ostringstream out;
    out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return out.str();
}

std::vector<std::uint8_t> read_asset(const std::string& name) {
    std::ifstream in(std::string(NUPPEL_ASSET_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    rgb at(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    std::uint8_t alpha(int x, int y) const { return rgba[(std::size_t(y) * width + x) * 4 + 3]; }
};

picture decode_gif(const std::vector<std::uint8_t>& bytes) {
    picture out;
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &out.width, &out.height,
                                          &channels, 4);
    if (data != nullptr) {
        out.rgba.assign(data, data + std::size_t(out.width) * out.height * 4);
        stbi_image_free(data);
    }
    return out;
}

// Entries in the global colour table, from the logical screen descriptor's
// packed byte: the table is present if bit 7 is set and holds 2^(n+1)
// entries for n in the low three bits.
int gif_colour_table_entries(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 13 || std::string(bytes.begin(), bytes.begin() + 4) != "GIF8")
        return -1;
    const std::uint8_t packed = bytes[10];
    return (packed & 0x80) ? 2 << (packed & 0x07) : 0;
}

// A GIF that marks a colour transparent decodes to alpha 0 there; the
// program needs every pixel opaque (white outside the figure must be white).
std::string first_see_through_pixel(const picture& p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.alpha(x, y) != 255)
                return "x " + std::to_string(x) + ", y " + std::to_string(y) + " has alpha " +
                       std::to_string(p.alpha(x, y));
    return {};
}

// ---------------------------------------------------------------------------
// Sprite sheets

struct sheet_info {
    const char* file;
    int frame_w;
    int frame_h;
    int frames;
};

constexpr sheet_info pic1{"pic1.gif", 62, 124, 4};
constexpr sheet_info pic2{"pic2.gif", 129, 52, 4};
constexpr sheet_info pic3{"pic3.gif", 46, 91, 4};
constexpr sheet_info pic4{"pic4.gif", 108, 92, 2};

void PrintTo(const sheet_info& info, std::ostream* out) { *out << info.file; }

// A sheet seen frame by frame: colour band on top, mask band below it.
struct sheet {
    sheet_info info;
    std::vector<std::uint8_t> bytes;
    picture image;

    explicit sheet(const sheet_info& i)
        : info(i), bytes(read_asset(i.file)), image(decode_gif(bytes)) {}

    rgb colour(int frame, int x, int y) const { return image.at(frame * info.frame_w + x, y); }
    rgb mask(int frame, int x, int y) const {
        return image.at(frame * info.frame_w + x, info.frame_h + y);
    }
    bool figure(int frame, int x, int y) const { return mask(frame, x, y) == black; }

    int row_width(int frame, int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < info.frame_w; ++x)
            if (figure(frame, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    }
    long pixel_count(int frame) const {
        long n = 0;
        for (int y = 0; y < info.frame_h; ++y)
            for (int x = 0; x < info.frame_w; ++x)
                n += figure(frame, x, y);
        return n;
    }
    // Smallest and largest figure column and row of a frame.
    struct bounds {
        int min_x, max_x, min_y, max_y;
    };
    bounds extent(int frame) const {
        bounds b{info.frame_w, -1, info.frame_h, -1};
        for (int y = 0; y < info.frame_h; ++y)
            for (int x = 0; x < info.frame_w; ++x)
                if (figure(frame, x, y)) {
                    b.min_x = std::min(b.min_x, x);
                    b.max_x = std::max(b.max_x, x);
                    b.min_y = std::min(b.min_y, y);
                    b.max_y = std::max(b.max_y, y);
                }
        return b;
    }
    // The first differing pixel of two frames, over both bands, or "".
    std::string first_difference(int a, int b) const {
        for (int y = 0; y < 2 * info.frame_h; ++y)
            for (int x = 0; x < info.frame_w; ++x) {
                const rgb pa = image.at(a * info.frame_w + x, y);
                const rgb pb = image.at(b * info.frame_w + x, y);
                if (!(pa == pb))
                    return "x " + std::to_string(x) + ", y " + std::to_string(y) + ": " +
                           describe(pa) + " vs " + describe(pb);
            }
        return {};
    }
};

std::string where(int frame, int x, int y) {
    return "frame " + std::to_string(frame) + ", x " + std::to_string(x) + ", y " +
           std::to_string(y);
}

// Reports at most a handful of bad pixels per check, so that one wrong
// sheet does not bury the log.
constexpr int max_reported = 5;

class sheet_test : public ::testing::TestWithParam<sheet_info> {};

TEST_P(sheet_test, image_holds_the_frames_side_by_side_above_their_masks) {
    const sheet s(GetParam());
    ASSERT_FALSE(s.bytes.empty()) << "cannot read " << s.info.file;
    EXPECT_EQ(s.image.width, s.info.frames * s.info.frame_w);
    EXPECT_EQ(s.image.height, 2 * s.info.frame_h);
    EXPECT_EQ(first_see_through_pixel(s.image), "");
    const int entries = gif_colour_table_entries(s.bytes);
    EXPECT_GT(entries, 0) << "no global colour table";
    EXPECT_LE(entries, 32);
}

// The composite draws the colour band over the background where the mask is
// black and lets the background through where it is white; any other mask
// colour, or a colour pixel that is not white outside the figure, mixes the
// background's bits into the picture.
TEST_P(sheet_test, mask_is_black_on_the_figure_and_the_colour_band_white_around_it) {
    const sheet s(GetParam());
    ASSERT_EQ(s.image.height, 2 * s.info.frame_h);
    int reported = 0;
    for (int k = 0; k < s.info.frames; ++k) {
        EXPECT_GT(s.pixel_count(k), 0) << "frame " << k << " is empty";
        for (int y = 0; y < s.info.frame_h && reported < max_reported; ++y)
            for (int x = 0; x < s.info.frame_w && reported < max_reported; ++x) {
                const rgb m = s.mask(k, x, y);
                if (!(m == black) && !(m == white)) {
                    ADD_FAILURE() << where(k, x, y) << ": mask colour " << describe(m);
                    ++reported;
                } else if (m == white && !(s.colour(k, x, y) == white)) {
                    ADD_FAILURE() << where(k, x, y) << ": outside the figure, colour "
                                  << describe(s.colour(k, x, y)) << " is not white";
                    ++reported;
                }
            }
    }
}

// Edge pixels blended with white would leave a pale halo round the figure
// on a dark desktop. Every figure pixel next to the surround is dark instead.
TEST_P(sheet_test, figure_has_a_dark_rim_and_no_pale_halo) {
    const sheet s(GetParam());
    ASSERT_EQ(s.image.height, 2 * s.info.frame_h);
    const int w = s.info.frame_w, h = s.info.frame_h;
    int reported = 0;
    for (int k = 0; k < s.info.frames; ++k)
        for (int y = 0; y < h && reported < max_reported; ++y)
            for (int x = 0; x < w && reported < max_reported; ++x) {
                if (!s.figure(k, x, y))
                    continue;
                const bool rim =
                    (x > 0 && !s.figure(k, x - 1, y)) || (x + 1 < w && !s.figure(k, x + 1, y)) ||
                    (y > 0 && !s.figure(k, x, y - 1)) || (y + 1 < h && !s.figure(k, x, y + 1));
                const rgb c = s.colour(k, x, y);
                if (rim && std::max({c.r, c.g, c.b}) > 100) {
                    ADD_FAILURE() << where(k, x, y) << ": rim pixel " << describe(c)
                                  << " is not dark";
                    ++reported;
                }
            }
}

INSTANTIATE_TEST_SUITE_P(all_sheets, sheet_test, ::testing::Values(pic1, pic2, pic3, pic4),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The walk cycles show frames 0, 1, 2, 3: 0 and 2 are the resting picture,
// 1 and 3 move different limbs.
TEST(sheet_frames, resting_frames_repeat_and_moving_frames_differ) {
    struct pair_case {
        sheet_info info;
        int a, b;
        bool same;
    };
    const pair_case cases[] = {
        {pic1, 0, 2, true},  {pic1, 1, 3, false}, {pic1, 0, 1, false},
        {pic2, 0, 2, true},  {pic2, 1, 3, false}, {pic2, 0, 1, false},
        {pic3, 0, 1, false}, {pic3, 2, 3, false}, {pic4, 0, 1, false},
    };
    for (const auto& c : cases) {
        const sheet s(c.info);
        ASSERT_EQ(s.image.height, 2 * c.info.frame_h) << c.info.file;
        const std::string diff = s.first_difference(c.a, c.b);
        if (c.same)
            EXPECT_EQ(diff, "") << c.info.file << " frames " << c.a << " and " << c.b;
        else
            EXPECT_NE(diff, "") << c.info.file << " frames " << c.a << " and " << c.b
                                << " are the same";
    }
}

// The two moving frames of a cycle move their limbs to different places, so
// that they read apart at 1x: of the figure pixels each adds to the resting
// picture, at most a quarter are added by the other one too.
TEST(sheet_frames, the_two_moving_frames_move_apart) {
    for (const sheet_info& info : {pic1, pic2}) {
        const sheet s(info);
        ASSERT_EQ(s.image.height, 2 * info.frame_h) << info.file;
        long added1 = 0, added3 = 0, shared = 0;
        for (int y = 0; y < info.frame_h; ++y)
            for (int x = 0; x < info.frame_w; ++x) {
                const bool rest = s.figure(0, x, y);
                const bool in1 = !rest && s.figure(1, x, y), in3 = !rest && s.figure(3, x, y);
                added1 += in1;
                added3 += in3;
                shared += in1 && in3;
            }
        ASSERT_GT(added1, 0) << info.file;
        ASSERT_GT(added3, 0) << info.file;
        EXPECT_LE(4 * shared, std::min(added1, added3))
            << info.file << ": frames 1 and 3 add " << added1 << " and " << added3
            << " pixels to the resting picture, " << shared << " of them the same";
    }
}

// Seated on a window's top edge, which lies on row 74: the paws rest on the
// edge in rows 70 to 73, wider than anything else, and the legs hang over
// the window.
TEST(sheet_pic1, paws_on_rows_70_to_73_are_the_widest_and_legs_hang_below_74) {
    const sheet s(pic1);
    ASSERT_EQ(s.image.height, 2 * pic1.frame_h);
    for (int k = 0; k < pic1.frames; ++k) {
        int paw_rows_min = pic1.frame_w, other_rows_max = 0, other_row = -1;
        for (int y = 0; y < pic1.frame_h; ++y) {
            const int width = s.row_width(k, y);
            if (y >= 70 && y <= 73)
                paw_rows_min = std::min(paw_rows_min, width);
            else if (width > other_rows_max)
                other_rows_max = width, other_row = y;
        }
        EXPECT_GT(paw_rows_min, other_rows_max)
            << "frame " << k << ": row " << other_row << " is " << other_rows_max
            << " wide, rows 70 to 73 at least " << paw_rows_min;
        EXPECT_GT(s.extent(k).max_y, 74 + 10) << "frame " << k << ": no legs over the window";
    }
}

// Lying on a window's top edge, which lies on row 51.
TEST(sheet_pic2, figure_rests_on_row_50) {
    const sheet s(pic2);
    ASSERT_EQ(s.image.height, 2 * pic2.frame_h);
    for (int k = 0; k < pic2.frames; ++k)
        EXPECT_EQ(s.extent(k).max_y, 50) << "frame " << k;
}

// Peeking round a window's side edge. Facing right the window begins at
// column 39: the body, hidden behind it, ends in a straight line at column
// 38 and the fingers curl over the edge to column 44. Facing left the window
// ends at column 7.
TEST(sheet_pic3, body_stops_at_the_window_edge_and_fingers_reach_over_it) {
    const sheet s(pic3);
    ASSERT_EQ(s.image.height, 2 * pic3.frame_h);
    struct peek_case {
        int frame;
        bool faces_right;
        int body_edge;  // last body column facing right, first facing left
        int finger_tip; // farthest figure column over the window
    };
    const peek_case cases[] = {
        {0, true, 38, 44}, {1, true, 38, 44}, {2, false, 8, 1}, {3, false, 7, 1}};
    for (const auto& c : cases) {
        const auto b = s.extent(c.frame);
        EXPECT_EQ(c.faces_right ? b.max_x : b.min_x, c.finger_tip) << "frame " << c.frame;
        // The body's straight edge is where most rows end on the window side.
        std::map<int, int> rows_ending_at;
        for (int y = 0; y < pic3.frame_h; ++y)
            for (int i = 0; i < pic3.frame_w; ++i) {
                const int x = c.faces_right ? pic3.frame_w - 1 - i : i;
                if (s.figure(c.frame, x, y)) {
                    ++rows_ending_at[x];
                    break;
                }
            }
        const auto most =
            std::max_element(rows_ending_at.begin(), rows_ending_at.end(),
                             [](const auto& l, const auto& r) { return l.second < r.second; });
        ASSERT_NE(most, rows_ending_at.end()) << "frame " << c.frame << " is empty";
        EXPECT_EQ(most->first, c.body_edge)
            << "frame " << c.frame << ": " << most->second << " rows end there";
        // A straight line, not the tip of a curve: a good stretch of rows.
        EXPECT_GE(most->second, pic3.frame_h / 4) << "frame " << c.frame;
    }
    // Frames 1 and 2 peek out less than 0 and 3.
    EXPECT_LT(s.pixel_count(1), s.pixel_count(0));
    EXPECT_LT(s.pixel_count(2), s.pixel_count(3));
}

// The perch window's bottom stands on the taskbar, so the seat touches the
// frame's bottom row; otherwise the character floats above the taskbar.
TEST(sheet_pic4, seat_rests_on_the_bottom_row) {
    const sheet s(pic4);
    ASSERT_EQ(s.image.height, 2 * pic4.frame_h);
    for (int k = 0; k < pic4.frames; ++k)
        EXPECT_EQ(s.extent(k).max_y, pic4.frame_h - 1) << "frame " << k;
}

// ---------------------------------------------------------------------------
// Portraits: the profile dialog blinks by swapping whole pictures, so any
// difference outside the eyes would flicker.

constexpr int portrait_w = 143, portrait_h = 197;
constexpr int eye_left = 27, eye_right = 114, eye_top = 64, eye_bottom = 96;

bool in_eye_box(int x, int y) {
    return x >= eye_left && x <= eye_right && y >= eye_top && y <= eye_bottom;
}

picture load_portrait(int k) {
    return decode_gif(read_asset("portrait" + std::to_string(k) + ".gif"));
}

TEST(portraits, are_opaque_pictures_of_one_size_on_a_plain_background) {
    for (int k = 0; k < 4; ++k) {
        const picture p = load_portrait(k);
        ASSERT_EQ(p.width, portrait_w) << "portrait " << k;
        ASSERT_EQ(p.height, portrait_h) << "portrait " << k;
        EXPECT_EQ(first_see_through_pixel(p), "") << "portrait " << k;
        const rgb corner = p.at(0, 0);
        for (auto [x, y] :
             {std::pair{portrait_w - 1, 0}, {0, portrait_h - 1}, {portrait_w - 1, portrait_h - 1}})
            EXPECT_EQ(describe(p.at(x, y)), describe(corner))
                << "portrait " << k << " corner " << x << "," << y;
    }
}

TEST(portraits, blink_pictures_differ_from_the_open_eyes_only_in_the_eye_box) {
    const picture open = load_portrait(0);
    ASSERT_EQ(open.width, portrait_w);
    ASSERT_EQ(open.height, portrait_h);
    struct blink_case {
        int portrait;
        bool changes_eyes;
    };
    for (const auto c : {blink_case{1, false}, blink_case{2, true}, blink_case{3, true}}) {
        const picture p = load_portrait(c.portrait);
        ASSERT_EQ(p.width, portrait_w);
        ASSERT_EQ(p.height, portrait_h);
        int inside = 0, reported = 0;
        for (int y = 0; y < portrait_h; ++y)
            for (int x = 0; x < portrait_w; ++x) {
                if (p.at(x, y) == open.at(x, y))
                    continue;
                if (in_eye_box(x, y))
                    ++inside;
                else if (reported++ < max_reported)
                    ADD_FAILURE() << "portrait " << c.portrait << ", x " << x << ", y " << y << ": "
                                  << describe(p.at(x, y)) << ", open eyes "
                                  << describe(open.at(x, y));
            }
        if (c.changes_eyes)
            EXPECT_GT(inside, 0) << "portrait " << c.portrait << " shows the same eyes";
        else
            EXPECT_EQ(inside, 0) << "portrait " << c.portrait;
    }
    EXPECT_FALSE(load_portrait(2).rgba == load_portrait(3).rgba)
        << "half closed and closed look the same";
}

// ---------------------------------------------------------------------------
// Icon: classic palette bitmaps, 32x32 of 256 colours and 16x16 of 16.

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

struct icon_entry {
    int size, bits, colour_count_byte;
};

TEST(icon, holds_a_32_pixel_8_bit_and_a_16_pixel_4_bit_bitmap_with_masks) {
    const auto ico = read_asset("nuppel.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le(ico, 0, 2), 0u);
    EXPECT_EQ(le(ico, 2, 2), 1u) << "not an icon";
    ASSERT_EQ(le(ico, 4, 2), 2u) << "image count";
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    const icon_entry expected[] = {{32, 8, 0}, {16, 4, 16}};
    for (int i = 0; i < 2; ++i) {
        const std::size_t e = 6 + 16 * std::size_t(i);
        const icon_entry& want = expected[i];
        SCOPED_TRACE("entry " + std::to_string(i) + ", " + std::to_string(want.size) + " pixels");
        EXPECT_EQ(int(ico[e]), want.size);
        EXPECT_EQ(int(ico[e + 1]), want.size);
        EXPECT_EQ(int(ico[e + 2]), want.colour_count_byte);
        EXPECT_EQ(le(ico, e + 4, 2), 1u) << "planes";
        EXPECT_EQ(int(le(ico, e + 6, 2)), want.bits);
        const std::size_t length = le(ico, e + 8, 4), at = le(ico, e + 12, 4);
        ASSERT_LE(at + length, ico.size());
        ASSERT_GE(length, 40u);

        // BITMAPINFOHEADER; its height counts the colour bits and the mask.
        EXPECT_EQ(le(ico, at, 4), 40u) << "not a BITMAPINFOHEADER (a PNG entry?)";
        EXPECT_EQ(int(le(ico, at + 4, 4)), want.size);
        EXPECT_EQ(int(le(ico, at + 8, 4)), 2 * want.size);
        EXPECT_EQ(int(le(ico, at + 14, 2)), want.bits);
        EXPECT_EQ(le(ico, at + 16, 4), 0u) << "compressed";
        const std::uint32_t used = le(ico, at + 32, 4);
        const std::size_t colours = used ? used : std::size_t(1) << want.bits;
        EXPECT_LE(colours, std::size_t(1) << want.bits);
        const std::size_t xor_row = (std::size_t(want.size) * want.bits + 31) / 32 * 4;
        const std::size_t and_row = (std::size_t(want.size) + 31) / 32 * 4;
        const std::size_t palette = at + 40, xor_bits = palette + 4 * colours;
        const std::size_t and_bits = xor_bits + xor_row * want.size;
        ASSERT_EQ(length, 40 + 4 * colours + (xor_row + and_row) * want.size);

        // Transparent pixels (AND bit set) must be black in the colour bits
        // so that drawing the icon leaves the screen under them unchanged.
        int transparent = 0, opaque = 0, reported = 0;
        for (int row = 0; row < want.size; ++row)
            for (int x = 0; x < want.size; ++x) {
                const bool clear = ico[and_bits + row * and_row + x / 8] & (0x80 >> (x % 8));
                const int bit = x * want.bits;
                const int index =
                    (ico[xor_bits + row * xor_row + bit / 8] >> (8 - want.bits - bit % 8)) &
                    ((1 << want.bits) - 1);
                ASSERT_LT(std::size_t(index), colours);
                const std::size_t quad = palette + 4 * std::size_t(index);
                const rgb colour{ico[quad + 2], ico[quad + 1], ico[quad]};
                ++(clear ? transparent : opaque);
                if (clear && !(colour == black) && reported++ < max_reported)
                    ADD_FAILURE() << "x " << x << ", y " << want.size - 1 - row
                                  << ": transparent but " << describe(colour);
            }
        EXPECT_GT(transparent, 0) << "no transparent surround";
        EXPECT_GT(opaque, want.size * want.size / 3) << "too little of the figure";
    }
}

} // namespace
