/*
 * Paints one computed chart on a DrawingSurface: the disc of rings, spokes and labels, the deities
 * on the sixteen directions and in the centre, and the corner text blocks with the hexagram
 * blocks. Life charts also get the twelve palace labels, the birth hexagrams and an optional flow
 * block. DrawChart builds a ChartPainter whose Draw runs these steps in order. Disc must come
 * first, since it measures charW_ and charH_ that every later step uses, and TextBlocks sets hexX_
 * and hexY_, the anchor LifeBlock draws at. With a flow, the flow's position table replaces the
 * chart's.
 */
#include "chart/draw/chart_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/ganzhi_names.h"
#include "chart/chart_summary.h"
#include "chart/draw/chart_draw_texts.h"
#include "chart/draw/flow_block.h"
#include "chart/draw/hexagram_block.h"

namespace taiyi {

DiscPoint PointOnDisc(const ChartGeometry& g, float degrees, float radius) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  return {static_cast<float>(g.cx + radius * std::cos(a)),
          static_cast<float>(g.cy + radius * std::sin(a))};
}

// Sector k spans 112.5 - 22.5k down to 90 - 22.5k degrees, and its centre is half a sector in: 子
// (0) at 101.25 and 酉 (4) at 11.25.
float SectorCentre(int position) {
  return 101.25f - 22.5f * static_cast<float>(position);
}

namespace {

constexpr std::array<std::string_view, 8> kPalaceNumerals = {"八", "一", "六", "七",
                                                             "二", "九", "四", "三"};
constexpr std::array<std::string_view, 16> kGodNames = {
    "地主", "大义", "阴德", "阴主", "太簇", "武德", "大武", "天道",
    "大威", "大神", "大炅", "太阳", "高丛", "吕申", "和德", "阳德"};
constexpr std::array<std::string_view, 12> kLifePalaceLabels = {"命", "兄", "偶", "子", "财", "田",
                                                                "官", "奴", "疾", "福", "相", "父"};

// The centre's own layout holds two rows of five.
constexpr std::size_t kCentreTwoRows = 10;

std::string Format(const char* format, int value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// Natal entries: 太乙, 文昌 and 始击 are red and the rest blue. Entries after the flow marker: 年阳九 and
// the two 百六 limits are dark red and the rest green.
SurfaceColour DeityColour(DeityCode code, bool afterMarker) {
  if (afterMarker) {
    return code == kYearYangJiu || code == kBaiLiuGreat || code == kBaiLiuSmall ? kInkDarkRed
                                                                                : kInkGreen;
  }
  return code == kTaiYi || code == kWenChang || code == kShiJi ? kInkRed : kInkBlue;
}

class ChartPainter {
 public:
  // in.chart must be non-null, as DrawChart checks; positions_ refers to the flow's table when
  // in.flow is set, else the chart's.
  ChartPainter(DrawingSurface& s, const ChartGeometry& g, const ChartDrawInput& in)
      : s_(s),
        g_(g),
        in_(in),
        c_(*in.chart),
        positions_(in.flow != nullptr ? in.flow->positions : in.chart->positions),
        life_(c_.request.kind == ChartKind::kLife),
        r_(g.radius) {}

  void Draw() {
    Disc();
    Deities();
    CentreDeities();
    TextBlocks();
    if (life_) LifeBlock();
  }

 private:
  void UseFont(int size) {
    s_.SetFontSize(static_cast<float>(size));
    s_.SetBold(true);
  }

  // Layout box of a one- or two-character text centred at a point.
  void Centred(DiscPoint p, std::string_view text) {
    // Shifts left by half the text: one character is centred with charW_ / 2, two with a full
    // charW_.
    const float dx = CharCount(text) >= 2 ? charW_ : charW_ / 2;
    s_.DrawText(p.x - dx, p.y - charH_ / 2, std::string(text), false);
  }

  void Disc() {
    const ChartSettings& set = c_.settings;
    // bkcolor is 0x00BBGGRR and the mask drops any high byte. The picture, when wanted and loaded,
    // is stretched over the fill.
    s_.FillBackground(static_cast<SurfaceColour>(set.bkcolor) & 0xFFFFFF);
    if (set.bOldBk && in_.background != nullptr && in_.background->width > 0)
      s_.StretchPicture(*in_.background);

    s_.SetPenColor(kInkBlack);
    UseFont(g_.fontSize);
    // Every later offset is in units of this measured character at the base font size.
    charW_ = s_.TextWidth("国", false);
    charH_ = s_.TextHeight("国");
    s_.SetFill(false);

    // Rings use the truncated radius, spokes and labels the untruncated r_; CentreRoom uses the
    // same truncation.
    const float whole = std::trunc(g_.radius);
    auto ring = [&](float ratio) {
      const float r = whole * ratio;
      s_.DrawEllipse(g_.cx - r, g_.cy - r, g_.cx + r, g_.cy + r);
    };
    ring(1.0f);
    // Life charts get an extra ring; LifeBlock's twelve palace labels sit just inside it at 0.52.
    if (life_) ring(0.56f);
    for (float ratio : {0.48f, 0.35f, 0.26f, 0.18f}) ring(ratio);

    // Solid spokes from the 0.18 ring at 112.5 - 45m fall on the boundary before each even
    // position, so each palace and the 间辰 after it share one 45° span.
    for (int m = 0; m < 8; ++m) {
      const float a = 112.5f - 45.0f * static_cast<float>(m);
      const DiscPoint p1 = PointOnDisc(g_, a, 0.18f * r_), p2 = PointOnDisc(g_, a, r_);
      s_.DrawLine(p1.x, p1.y, p2.x, p2.y);
    }
    static constexpr float kDash[2] = {4, 4};
    s_.SetPenColor(kInkGrey);
    s_.SetPenDash(kDash, 2);
    // Dashed spokes at 90 - 45m split each such pair, between palace 2m and 间辰 2m + 1, from the
    // 0.26 ring. The palace numerals sit on the same angles at 0.22.
    for (int m = 0; m < 8; ++m) {
      const float a = 90.0f - 45.0f * static_cast<float>(m);
      const DiscPoint p1 = PointOnDisc(g_, a, 0.26f * r_), p2 = PointOnDisc(g_, a, r_);
      s_.DrawLine(p1.x, p1.y, p2.x, p2.y);
    }
    s_.SetPenDash(nullptr, 0);
    s_.SetPenColor(kInkBlack);

    s_.SetTextColor(kInkBlack);
    for (int m = 0; m < 8; ++m)
      Centred(PointOnDisc(g_, 90.0f - 45.0f * static_cast<float>(m), 0.22f * r_),
              kPalaceNumerals[m]);
    for (int k = 0; k < kDirectionCount; ++k) {
      Centred(PointOnDisc(g_, SectorCentre(k), 0.305f * r_), PositionName(k));
      Centred(PointOnDisc(g_, SectorCentre(k), 0.415f * r_), kGodNames[k]);
    }
  }

  void Deities() {
    UseFont(g_.fontSize);
    const bool shiJing = c_.settings.bShiJing;
    for (int k = 0; k < kDirectionCount; ++k) {
      const float boundary = 112.5f - 22.5f * static_cast<float>(k);
      int e = 0;
      bool after = false;
      for (DeityCode code : positions_[k]) {
        // At most kPlacesPerPosition slots per direction. The flow marker takes one, leaving a gap
        // between natal and flow names.
        if (e >= kPlacesPerPosition) break;
        if (code == kFlowMarker) {
          after = true;
          ++e;
          continue;
        }
        // Hidden ten-essence deities take no slot, so the later names close up.
        if (!shiJing && IsTenEssence(code)) continue;
        float t = 7.5f, rho = 0.60f * r_;
        int n = e;
        // Slots 0..2 go on the inner row at 7.5° steps, 3..6 on a row 2.5 character heights out at
        // 5.625°, and 7 onward 5 heights out at 4.5°: three, four and five names per 22.5° sector.
        // Slot 4 is n = 1, drawn at boundary - 5.625 - 2.8125.
        if (e >= 7) {
          t = 4.5f, rho = 0.60f * r_ + 5 * charH_, n = e - 7;
        } else if (e >= 3) {
          t = 5.625f, rho = 0.60f * r_ + 2.5f * charH_, n = e - 3;
        }
        const float angle = boundary - t * static_cast<float>(n) - t / 2;
        const std::string_view name = DeityShortName(code);
        const std::string_view first = FirstChar(name);
        s_.SetTextColor(DeityColour(code, after));
        Centred(PointOnDisc(g_, angle, rho), first);
        // A two-character name is written outward, its second character 1.2 heights farther from
        // the centre; any third character is not drawn.
        if (first.size() < name.size())
          Centred(PointOnDisc(g_, angle, rho + 1.2f * charH_),
                  FirstChar(name.substr(first.size())));
        ++e;
      }
    }
  }

  // A deity of the centre: its name written downward, first character on top.
  void CentreDeity(DeityCode code, bool after, float x, float y, float charH) {
    const std::string_view name = DeityShortName(code);
    const std::string_view first = FirstChar(name);
    s_.SetTextColor(after ? kInkGreen : kInkBlue);
    s_.DrawText(x, y, std::string(first), false);
    if (first.size() < name.size())
      s_.DrawText(x, y + charH + 3, std::string(name.substr(first.size())), false);
  }

  void CentreDeities() {
    struct Entry {
      DeityCode code;
      bool after;
    };
    std::vector<Entry> entries;
    bool after = false;
    // The centre has no slot cap and the marker takes no place; it only switches later entries to
    // flow colour.
    for (DeityCode code : positions_[kPosCentre]) {
      if (code == kFlowMarker) {
        after = true;
        continue;
      }
      if (!c_.settings.bShiJing && IsTenEssence(code)) continue;
      entries.push_back({code, after});
    }
    const auto draw = [&](std::size_t i, float x, float y, float charH) {
      CentreDeity(entries[i].code, entries[i].after, x, y, charH);
    };
    // The fixed two-row layout is used only for up to ten names that all fit. Otherwise
    // FittedCentre lays out rows and may shrink the font.
    if (entries.size() <= kCentreTwoRows && TwoRowsFit(entries.size())) {
      // Five on the first row, the rest on a second row set off to the right.
      float x = g_.cx - 2.6f * charW_;
      float y = g_.cy - 1.5f * charH_;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        draw(i, x, y, charH_);
        x += 1.2f * charW_;
        if (i == 4) {
          y += 2 * charH_ + 6;
          x = g_.cx - 1.3f * charW_;
        }
      }
      return;
    }
    FittedCentre(entries.size(), draw);
  }

  // The room of the centre: inside the inner circle (and so clear of the spokes that start
  // on it and of the palace numbers beyond it), less the circle's line and a margin.
  float CentreRoom() const { return 0.18f * std::trunc(g_.radius) - 2.5f; }

  static bool InsideCircle(float dx1, float dy1, float dx2, float dy2, float room) {
    // A box's farthest corner from the centre has the larger absolute offset on each axis, so
    // testing that one corner covers the whole box.
    const float x = std::max(std::fabs(dx1), std::fabs(dx2));
    const float y = std::max(std::fabs(dy1), std::fabs(dy2));
    return x * x + y * y <= room * room;
  }

  // Whether the layout of two rows of five keeps every name inside the centre's room.
  bool TwoRowsFit(std::size_t n) const {
    const float room = CentreRoom();
    for (std::size_t i = 0; i < n; ++i) {
      const bool second = i >= 5;
      // These are CentreDeities' two-row offsets relative to the centre, so the two loops must
      // change together. A name's box is one character wide and two heights plus 3 tall.
      const float x = (second ? -1.3f : -2.6f) * charW_ + 1.2f * charW_ * static_cast<float>(i % 5);
      const float y = -1.5f * charH_ + (second ? 2 * charH_ + 6 : 0);
      if (!InsideCircle(x, y, x + charW_, y + 2 * charH_ + 3, room)) return false;
    }
    return true;
  }

  // Between rows of a fitted centre: wide enough that each name's two characters read as
  // one, and not as the end of the name above.
  static float RowGap(float charH) { return std::max(6.0f, 0.4f * charH); }

  // How many names each of `rows` rows holds inside the room: the rows stacked and centred
  // on the disc, each as wide as the circle allows at its edge farthest from the centre.
  static std::vector<std::size_t> RowRoom(std::size_t rows, float cw, float ch, float room) {
    const float rowH = 2 * ch + 3, gap = RowGap(ch);
    const float height = static_cast<float>(rows) * (rowH + gap) - gap;
    std::vector<std::size_t> fit;
    for (std::size_t i = 0; i < rows; ++i) {
      const float top = -height / 2 + static_cast<float>(i) * (rowH + gap);
      const float far = std::max(std::fabs(top), std::fabs(top + rowH));
      // Half the circle's chord at the row's outer edge: room 50 and far 30 give 40.
      const float half = far < room ? std::sqrt(room * room - far * far) : 0;
      // k names need (k - 1) × 1.2cw + cw across; with half 40 and cw 10, floor(70 / 12) + 1 = 6.
      const float across = std::floor((2 * half - cw) / (1.2f * cw)) + 1;
      fit.push_back(across < 1 ? 0 : static_cast<std::size_t>(across));
    }
    return fit;
  }

  // Spreads n names over rows of the given room as evenly as the room allows; empty when
  // they do not fit.
  static std::vector<std::size_t> SpreadRows(std::size_t n, const std::vector<std::size_t>& room) {
    std::size_t total = 0;
    for (std::size_t r : room) total += r;
    if (total < n) return {};
    std::vector<std::size_t> count(room.size());
    // Raises a common cap until the capped rows hold n, then trims. Room {2, 4, 4, 2} with n = 9
    // reaches 10 at cap 3, and trimming row 2 gives {2, 3, 2, 2}. Since total ≥ n, a cap at the
    // largest room always ends the loop.
    for (std::size_t most = 1;; ++most) {
      std::size_t placed = 0;
      for (std::size_t i = 0; i < room.size(); ++i) placed += count[i] = std::min(room[i], most);
      if (placed < n) continue;
      // The rows past the middle give back what is too many.
      for (std::size_t i = room.size(); placed > n && i-- > 0;) {
        if (count[i] == most && count[i] > 0) {
          --count[i];
          --placed;
        }
      }
      return count;
    }
  }

  // More names than two rows keep inside the centre (a flow day or hour adds its own), or a
  // small chart: as many rows as they need, each centred, in the largest font size down to
  // the smallest that keeps every name inside the inner circle.
  template <typename DrawEntry>
  void FittedCentre(std::size_t n, const DrawEntry& draw) {
    const float room = CentreRoom();
    const int smallest = 5;
    float cw = 0, ch = 0;
    std::vector<std::size_t> rows;
    // Tries sizes from the base font down to 5, stopping at the first size where some row count
    // fits.
    for (int s = g_.fontSize; s >= smallest && rows.empty(); --s) {
      UseFont(s);
      cw = s_.TextWidth("国", false);
      ch = s_.TextHeight("国");
      for (std::size_t k = 1; k <= n && rows.empty(); ++k) {
        // This many rows already stack taller than the circle's diameter, so more cannot fit.
        if (static_cast<float>(k) * (2 * ch + 3 + RowGap(ch)) - RowGap(ch) > 2 * room) break;
        rows = SpreadRows(n, RowRoom(k, cw, ch, room));
      }
    }
    // Not even the smallest size keeps them inside: rows of at most four.
    if (rows.empty()) rows = SpreadRows(n, std::vector<std::size_t>((n + 3) / 4, 4));
    const float gap = RowGap(ch);
    // Centres the block of rows vertically: its height is rows × (row height + gap) minus one gap.
    float y = g_.cy - (static_cast<float>(rows.size()) * (2 * ch + 3 + gap) - gap) / 2;
    std::size_t first = 0;
    for (const std::size_t count : rows) {
      // Centres each row: count names at a 1.2cw pitch, less the trailing 0.2cw of spacing.
      float x = g_.cx - (static_cast<float>(count) * 1.2f * cw - 0.2f * cw) / 2;
      for (std::size_t i = first; i < first + count; ++i, x += 1.2f * cw) draw(i, x, y, ch);
      first += count;
      y += 2 * ch + 3 + gap;
    }
    UseFont(g_.fontSize);
  }

  void TextBlocks() {
    const float step = charH_ + 5;
    UseFont(g_.fontSize + 4);
    s_.SetTextColor(kInkRed);
    s_.DrawText(5, 5, "太乙" + std::string(ChartKindName(c_.request.kind)) + "局", false);
    UseFont(g_.fontSize);

    // Lower left: 遁 and ju, the counts, the five designations.
    s_.SetTextColor(kInkBlack);
    // Anchors the lower-left block 4.5 character heights above the disc's bottom edge.
    float y = g_.cy + r_ - 4.5f * charH_;
    const std::array<std::string, 4> left = {
        std::string(c_.ju.yang ? "阳遁" : "阴遁") + Format("第%d局", c_.ju.ju),
        Format("主算 %d", c_.counts.host), Format("客算 %d", c_.counts.guest),
        Format("定算 %d", c_.counts.fixed)};
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (i > 0) y += step;
      s_.DrawText(5, y, left[i], false);
    }
    y += charH_ + 10;
    for (int i = 0; i < 5; ++i) {
      // Five columns of 干支, each stem drawn over its branch, a third of a character apart.
      const float x = 5 + static_cast<float>(i) * (charW_ + charW_ / 3);
      const int gz = c_.ju.juGanZhi[i];
      s_.DrawText(x, y, std::string(kStemNames[StemOf(gz)]), false);
      s_.DrawText(x, y + charH_, std::string(kBranchNames[BranchOf(gz)]), false);
    }

    // Right block: name and place, moments, lunar date, accumulation, pillars, voids.
    const ChartRequest& rq = c_.request;
    const ChartMoments& m = c_.moments;
    float x = g_.cx + r_ - 5 * charW_;
    y = 5;
    s_.DrawText(x, y, rq.name + "," + rq.place + "," + LongitudeText(rq.longitude) + " ", false);
    y += step;
    s_.DrawText(x, y, "公历:" + MomentPieces(m.clockMoment) + "(输入时间)", false);
    y += step;
    static constexpr std::array<std::string_view, 3> kTimeKinds = {"(北京时间)", "(真太阳时)",
                                                                   "(地方时)"};
    const int iDate = c_.settings.iDate;
    s_.DrawText(x, y,
                "公历:" + MomentPieces(m.correctedMoment) +
                    std::string(iDate >= 0 && iDate <= 2 ? kTimeKinds[iDate] : ""),
                false);
    y += step;
    s_.DrawText(x, y, LunarLineText(m.lunarDate, m.lunarLeap), false);
    y += step;
    x = g_.cx + r_ - 3 * charW_;
    char buf[160];
    // The accumulation, 纪, period and 太乙 number are shown counted from one; the text is cut at 159
    // bytes.
    std::snprintf(buf, sizeof buf, "积年:%lld(第%s纪%s元 %d) 太乙数:%d",
                  static_cast<long long>(c_.ju.accumulated + 1),
                  ChineseNumber(c_.ju.ji + 1).c_str(), std::string(YuanName(c_.ju.yuan)).c_str(),
                  c_.ju.period + 1, c_.ju.taiyiNumber + 1);
    std::string acc = buf;
    if (c_.ju.hasGate) acc += std::string(GateName(c_.ju.gate)) + "门";
    s_.DrawText(x, y, acc, false);
    y += step;
    x += 2 * charW_;
    const Pillars& p = c_.pillars.pillars;
    s_.SetTextColor(kInkRed);
    s_.DrawText(x, y,
                std::string(life_ ? (rq.male ? "乾造" : "坤造") : "干支") + "：" +
                    PillarsText(p.year, p.month, p.day, p.hour),
                false);
    y += step;
    s_.SetTextColor(kInkBlack);
    s_.DrawText(x, y, VoidLineText(p), false);
    // Anchor of the hexagram blocks, used here for non-life charts and by LifeBlock for life
    // charts.
    hexX_ = x + 1.1f * charW_;
    hexY_ = y + 2 * charH_ + 5;

    if (!life_) {
      DrawHexagramBlock(s_, hexX_, hexY_, g_.fontSize,
                        {&c_.chartPair.first, HexagramRole::kChartMain, rq.kind, 0});
      // The change block sits twelve small-font heights below the main one.
      DrawHexagramBlock(s_, hexX_, hexY_ + 12 * SmallCharHeight(), g_.fontSize,
                        {&c_.chartPair.second, HexagramRole::kChartChange, rq.kind, 0});
      UseFont(g_.fontSize);
    }
  }

  // Height of "国" at the hexagram blocks' size.
  float SmallCharHeight() {
    // Measures at the hexagram blocks' size, then restores the base font so callers keep drawing
    // at fontSize.
    UseFont(g_.fontSize - 1);
    const float h = s_.TextHeight("国");
    UseFont(g_.fontSize);
    return h;
  }

  void LifeBlock() {
    // Without birth data a life chart gets no palace labels, hexagrams or flow block.
    if (!c_.birth) return;
    const LifePalaces& lp = c_.birth->palaces;
    UseFont(g_.fontSize);
    // d is +1 or -1; the twelve labels go round from the 命 branch in that direction, so 命 at 3
    // with d = -1 puts 兄 at 2.
    const int d = ForwardDirection(c_.pillars.pillars.year, c_.request.male) ? 1 : -1;
    for (int i = 0; i < 12; ++i) {
      const int branch = static_cast<int>(Mod(lp.ming + i * d, 12));
      s_.SetTextColor(i == 0 ? kInkRed : kInkBlack);
      Centred(PointOnDisc(g_, SectorCentre(PositionOfBranch(branch)), 0.52f * r_),
              kLifePalaceLabels[i]);
    }
    s_.SetTextColor(kInkPurple);
    const int shenPos = PositionOfBranch(static_cast<int>(Mod(lp.shen, 12)));
    // 身 is drawn 6.75° below its sector's centre angle (101.25 - 22.5k), beside that sector's
    // palace label instead of on it.
    Centred(PointOnDisc(g_, 94.5f - 22.5f * static_cast<float>(shenPos), 0.52f * r_), "身");

    const float h = SmallCharHeight();
    DrawHexagramBlock(s_, hexX_, hexY_, g_.fontSize,
                      {&c_.birth->pair.first, HexagramRole::kBirthFirst, ChartKind::kLife, lp.key});
    // The second birth block is 10.4 small heights below the first, and the flow block 9.75 below
    // that.
    const float secondY = hexY_ + 10.4f * h;
    DrawHexagramBlock(s_, hexX_, secondY, g_.fontSize,
                      {&c_.birth->pair.second, HexagramRole::kBirthSecond, ChartKind::kLife, 0});
    UseFont(g_.fontSize);
    if (in_.flow != nullptr)
      DrawFlowBlock(s_, hexX_ - 2 * charW_, secondY + 9.75f * h, g_.fontSize, charH_ + 3,
                    *in_.flow);
  }

  DrawingSurface& s_;
  const ChartGeometry& g_;
  const ChartDrawInput& in_;
  const ComputedChart& c_;
  const PositionTable& positions_;
  const bool life_;
  const float r_;
  float charW_ = 0;
  float charH_ = 0;
  float hexX_ = 0;
  float hexY_ = 0;
};

}  // namespace

void DrawChart(DrawingSurface& surface, const ChartGeometry& geometry, const ChartDrawInput& in) {
  // A null chart draws nothing.
  if (in.chart == nullptr) return;
  ChartPainter(surface, geometry, in).Draw();
}

}  // namespace taiyi
