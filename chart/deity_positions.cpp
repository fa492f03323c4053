/*
 * Lays the deities of one chart or flow onto the 17 positions. Lookup tables map branch numbers,
 * palace numbers and stations of the period P to positions. PlaceDeities reads P reduced mod 360,
 * the accumulation A and the governing pillar's branch, and appends each deity code to its
 * position's list in a fixed order. It also derives the host, guest and fixed counts from 文昌, 始击
 * and 定目 against 太乙. The drawing reads the lists in that order, so the order of the put calls
 * decides each deity's slot.
 */
#include "chart/deity_positions.h"

#include <algorithm>

#include "chart/counts.h"

namespace taiyi {

namespace {

// Indexed by Position value, so the order must stay that of the enum, 子 at 0 and the centre at 16.
constexpr std::string_view kPositionNames[kPositionCount] = {"子", "亥", "乾", "戌", "酉", "申",
                                                             "坤", "未", "午", "巳", "巽", "辰",
                                                             "卯", "寅", "艮", "丑", "中"};

struct DeityNames {
  std::string_view shortName;
  std::string_view fullName;
};
// Indexed by DeityCode with 37 entries: the short name is drawn on the disc, the full one used in
// texts.
constexpr DeityNames kDeityNames[kDeityCount] = {
    {"太岁", "太岁"},     {"合神", "合神"},     {"计神", "计神"},   {"太乙", "太乙"},
    {"文昌", "文昌"},     {"始击", "始击"},     {"主大", "主大将"}, {"主参", "主参将"},
    {"客大", "客大将"},   {"客参", "客参将"},   {"定大", "定大将"}, {"定参", "定参将"},
    {"五福", "五福"},     {"直符", "直符"},     {"小游", "小游"},   {"地乙", "地乙"},
    {"天乙", "天乙"},     {"四神", "四神"},     {"大游", "大游"},   {"民基", "民基"},
    {"臣基", "臣基"},     {"君基", "君基"},     {"阳九", "年阳九"}, {"百六", "年百六"},
    {"大六", "百六大限"}, {"小六", "百六小限"}, {"飞符", "飞符"},   {"天皇", "天皇"},
    {"帝符", "帝符"},     {"天时", "天时"},     {"太尊", "太尊"},   {"飞鸟", "飞鸟"},
    {"五行", "五行"},     {"三风", "三风"},     {"五风", "五风"},   {"八风", "八风"},
    {"定目", "定目"}};

// Branch number -> position.
constexpr int kBranchPosition[12] = {kPosHai, kPosZi, kPosChou, kPosYin,  kPosMao, kPosChen,
                                     kPosSi,  kPosWu, kPosWei,  kPosShen, kPosYou, kPosXu};
// Palace number 1..9 -> position.
constexpr int kPalacePosition[10] = {-1,         kPosQian, kPosWu,  kPosGen, kPosMao,
                                     kPosCentre, kPosYou,  kPosKun, kPosZi,  kPosXun};

// put skips any negative position, so N in a table leaves the deity off the chart for that
// station.
constexpr int N = -1;  // a station where the deity is not placed

// Indexed by (P mod 24) / 3: each of eight palaces holds 太乙 for three periods, and the yin table
// walks the same palaces in reverse.
constexpr int kTaiYiYang[8] = {kPosQian, kPosWu,  kPosGen, kPosMao,
                               kPosYou,  kPosKun, kPosZi,  kPosXun};
constexpr int kTaiYiYin[8] = {kPosXun, kPosZi,  kPosKun, kPosYou,
                              kPosMao, kPosGen, kPosWu,  kPosQian};
// Indexed by P mod 18. The yang table holds 乾 and 坤 twice and the yin table 巽 and 艮, so 文昌 stays
// two periods there.
constexpr int kWenChangYang[18] = {kPosShen, kPosYou,  kPosXu,  kPosQian, kPosQian, kPosHai,
                                   kPosZi,   kPosChou, kPosGen, kPosYin,  kPosMao,  kPosChen,
                                   kPosXun,  kPosSi,   kPosWu,  kPosWei,  kPosKun,  kPosKun};
constexpr int kWenChangYin[18] = {kPosYin,  kPosMao, kPosChen, kPosXun,  kPosXun, kPosSi,
                                  kPosWu,   kPosWei, kPosKun,  kPosShen, kPosYou, kPosXu,
                                  kPosQian, kPosHai, kPosZi,   kPosChou, kPosGen, kPosGen};
constexpr int kWuFuPos[5] = {kPosQian, kPosGen, kPosXun, kPosKun, kPosCentre};
// Indexed by the station (P mod 36) / 3, 0..11; stations 5..7 place no 直符.
constexpr int kZhiFuPos[12] = {kPosCentre, kPosYou, kPosKun,  kPosZi, kPosXun, N,
                               N,          N,       kPosQian, kPosWu, kPosGen, kPosMao};
constexpr int kXiaoYouPos[8] = {kPosQian, kPosWu,  kPosGen, kPosMao,
                                kPosYou,  kPosKun, kPosZi,  kPosXun};
constexpr int kDiYiPos[12] = {kPosXun, N,       N,          N,       kPosQian, kPosWu,
                              kPosGen, kPosMao, kPosCentre, kPosYou, kPosKun,  kPosZi};
constexpr int kTianYiPos[12] = {kPosYou, kPosKun,  kPosZi, kPosXun, N,       N,
                                N,       kPosQian, kPosWu, kPosGen, kPosMao, kPosCentre};
constexpr int kSiShenPos[12] = {kPosQian, kPosWu, kPosGen, kPosMao, kPosCentre, kPosYou,
                                kPosKun,  kPosZi, kPosXun, N,       N,          N};
constexpr int kDaYouPos[8] = {kPosKun, kPosZi,  kPosXun, kPosQian,
                              kPosWu,  kPosGen, kPosMao, kPosYou};
constexpr int kFeiFuPos[12] = {kPosChen, kPosYou,  kPosShen, kPosZi, kPosSi,  kPosXu,
                               kPosWei,  kPosChou, kPosHai,  kPosWu, kPosYin, kPosMao};
constexpr int kTianHuangPos[20] = {
    kPosShen, kPosYou, kPosXu,   kPosQian, kPosQian, kPosHai, kPosZi, kPosChou, kPosGen, kPosGen,
    kPosYin,  kPosMao, kPosChen, kPosXun,  kPosXun,  kPosSi,  kPosWu, kPosWei,  kPosKun, kPosKun};
constexpr int kDiFu[20] = {kPosXu,  kPosQian, kPosHai, kPosZi,   kPosZi,  kPosChou, kPosGen,
                           kPosYin, kPosMao,  kPosMao, kPosChen, kPosXun, kPosSi,   kPosWu,
                           kPosWu,  kPosWei,  kPosKun, kPosShen, kPosYou, kPosYou};
constexpr int kTaiZun[4] = {kPosZi, kPosYou, kPosWu, kPosMao};
constexpr int kFeiNiao[9] = {kPosQian, kPosZi,  kPosGen, kPosMao,   kPosXun,
                             kPosWu,   kPosKun, kPosYou, kPosCentre};
constexpr int kWuXing[5] = {kPosQian, kPosZi, kPosGen, kPosXun, kPosKun};
constexpr int kSanFengPalace[9] = {3, 7, 2, 6, 1, 5, 9, 4, 8};
constexpr int kWuFengPalace[9] = {1, 3, 5, 7, 9, 2, 4, 6, 8};
constexpr int kBaFengPalace[9] = {2, 3, 4, 5, 6, 7, 8, 9, 1};

int Branch(int64_t n) {
  return static_cast<int>(Mod(n, 12));
}

}  // namespace

std::string_view PositionName(int position) {
  return position >= 0 && position < kPositionCount ? kPositionNames[position] : std::string_view{};
}

std::string_view DeityShortName(DeityCode code) {
  return code < kDeityCount ? kDeityNames[code].shortName : std::string_view{};
}

std::string_view DeityFullName(DeityCode code) {
  return code < kDeityCount ? kDeityNames[code].fullName : std::string_view{};
}

bool IsTenEssence(DeityCode code) {
  return code >= 27 && code <= 35;
}

int PositionOfBranch(int branch) {
  return kBranchPosition[Mod(branch, 12)];
}

int PositionOfPalace(int palace) {
  return palace >= 1 && palace <= 9 ? kPalacePosition[palace] : -1;
}

// Searches palaces 1..9; index 0 holds -1 and never matches, and the odd positions between palaces
// give 0.
int PalaceNumberAt(int position) {
  for (int v = 1; v <= 9; ++v)
    if (kPalacePosition[v] == position) return v;
  return 0;
}

int BranchAt(int position) {
  for (int b = 0; b < 12; ++b)
    if (kBranchPosition[b] == position) return b;
  return -1;
}

int CombiningBranch(int branch) {
  // 3 - b mod 12 pairs the branches: 子 (1) with 丑 (2), 亥 (0) with 寅 (3), 午 (7) with 未 (8).
  return Branch(3 - branch);
}

Counts PlaceDeities(const PlacementInput& in, PositionTable& table) {
  // P is taken mod 360, so an out-of-range or negative period still selects a station.
  const int64_t p = Mod(in.period, 360);
  const int g = Branch(in.governingPillar);
  // Appends in call order. Negative positions, from N entries or a palace outside 1..9, place
  // nothing.
  auto put = [&table](int position, DeityCode code) {
    if (position >= 0) table[position].push_back(code);
  };
  auto putPalace = [&](int palace, DeityCode code) { put(PositionOfPalace(palace), code); };

  const int taiSui = PositionOfBranch(g);
  put(taiSui, kTaiSui);
  const int heShen = PositionOfBranch(CombiningBranch(g));
  put(heShen, kHeShen);
  // 计神 counts 4 - g for yang and 10 - g for yin; with g = 1 (子) that is 3 (寅) or 9 (申).
  const int jiShen = PositionOfBranch(in.yang ? 4 - g : 10 - g);
  put(jiShen, kJiShen);
  const int taiYi = (in.yang ? kTaiYiYang : kTaiYiYin)[(p % 24) / 3];
  put(taiYi, kTaiYi);
  const int wenChang = (in.yang ? kWenChangYang : kWenChangYin)[p % 18];
  put(wenChang, kWenChang);
  // Arithmetic on the 16 direction indexes: with 文昌 at 4 and 计神 at 13, 始击 is (4 + 14 - 13) mod 16
  // = 5.
  const int shiJi = static_cast<int>(Mod(wenChang + 14 - jiShen, kDirectionCount));
  put(shiJi, kShiJi);

  Counts counts;
  auto placeGenerals = [&](int count, DeityCode general, DeityCode aide) {
    const Generals gen = GeneralsOfCount(count);
    putPalace(gen.general, general);
    putPalace(gen.aide, aide);
  };
  // Each count is stored as int16_t and turned by GeneralsOfCount into the palace numbers of a
  // general and an aide, placed through putPalace.
  counts.host = static_cast<int16_t>(CountToTaiYi(wenChang, taiYi));
  placeGenerals(counts.host, kHostGeneral, kHostAide);
  counts.guest = static_cast<int16_t>(CountToTaiYi(shiJi, taiYi));
  placeGenerals(counts.guest, kGuestGeneral, kGuestAide);
  // 定目 lies back from 文昌 by the distance from 太岁 to 合神: 文昌 4, 太岁 0, 合神 15 give (4 - 15) mod 16 =
  // 5.
  const int dingMu = static_cast<int>(Mod(wenChang - (heShen - taiSui), kDirectionCount));
  put(dingMu, kDingMu);
  counts.fixed = static_cast<int16_t>(CountToTaiYi(dingMu, taiYi));
  placeGenerals(counts.fixed, kFixedGeneral, kFixedAide);

  const int64_t a = in.accumulated;
  // By accumulation the index is ((A + 115) mod 225) / 45, 0..4; A = 0 gives 115 / 45 = 2, 巽.
  // Otherwise P mod 225 is used, so P from 225 up wraps.
  put(kWuFuPos[(in.byAccumulation ? Mod(a + 115, 225) : p % 225) / 45], kWuFu);
  // One station, 0..11, indexes the tables of 直符, 地乙, 天乙, 四神 and 飞符 and also feeds 臣基.
  const int station = static_cast<int>((p % 36) / 3);
  put(kZhiFuPos[station], kZhiFu);
  put(kXiaoYouPos[(p % 24) / 3], kXiaoYou);
  put(kDiYiPos[station], kDiYi);
  put(kTianYiPos[station], kTianYi);
  put(kSiShenPos[station], kSiShen);
  put(kDaYouPos[(in.byAccumulation ? Mod(a + 34, 288) : p % 288) / 36], kDaYou);
  put(PositionOfBranch(Branch(p % 12 + 11)), kMinJi);
  put(PositionOfBranch(Branch(station + 7)), kChenJi);
  // P / 30 runs 0..11 over the 360 periods, so 君基 moves once every 30.
  put(PositionOfBranch(Branch(p / 30 + 7)), kJunJi);
  if (in.yearLimits) {
    // (A + 130) mod 456 / 13 gives 0..35 and (A + 2050) mod 288 / 24 gives 0..11; Branch folds
    // both after adding 3.
    put(PositionOfBranch(Branch(Mod(a + 130, 456) / 13 + 3)), kYearYangJiu);
    put(PositionOfBranch(Branch(Mod(a + 2050, 288) / 24 + 3)), kYearBaiLiu);
  }
  put(kFeiFuPos[station], kFeiFu);
  if (in.tenEssence) {
    // Codes 27..35 are written as numbers here; IsTenEssence and the drawing's filter rely on that
    // range.
    put(kTianHuangPos[p % 20], 27);
    put(kDiFu[p % 20], 28);
    put(PositionOfBranch(Branch(p % 12 + 3)), 29);
    put(kTaiZun[p % 4], 30);
    put(kFeiNiao[p % 9], 31);
    put(kWuXing[p % 5], 32);
    putPalace(kSanFengPalace[p % 9], 33);
    putPalace(kWuFengPalace[p % 9], 34);
    putPalace(kBaFengPalace[p % 9], 35);
  }
  return counts;
}

PositionList NatalEntries(const PositionList& list) {
  // Without a marker every entry is natal, so the whole list is returned.
  const auto marker = std::find(list.begin(), list.end(), kFlowMarker);
  return PositionList(list.begin(), marker);
}

PositionList FlowEntries(const PositionList& list) {
  const auto marker = std::find(list.begin(), list.end(), kFlowMarker);
  if (marker == list.end()) return {};
  return PositionList(marker + 1, list.end());
}

}  // namespace taiyi
