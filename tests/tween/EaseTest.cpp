/*
 * Checks the easing curves through Evaluate, and the lookup of curves by name. Two constant tables
 * feed the value and family tests, while the range and naming tests walk the enum by number.
 * Expected results come from hand-worked values, from relations between the curves of a family, or
 * from a formula computed in double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "tween/Ease.h"

using tween::Ease;
using tween::Evaluate;

namespace {

struct Known {
    Ease ease;
    float p;
    double expected;
};

// Values worked out by hand from each curve's formula.
constexpr Known KNOWN[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InSine, 0.5f, 0.29289321881},
    {Ease::OutSine, 0.5f, 0.70710678118},
    {Ease::InOutSine, 0.25f, 0.14644660940},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InExpo, 0.5f, 0.03125},
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::InCirc, 0.5f, 0.13397459622},
    {Ease::OutCirc, 0.5f, 0.86602540378},
    // Back-in is p^3 - p*sin(pi*p).
    {Ease::InBack, 0.25f, -0.16115169530},
    {Ease::InBack, 0.5f, -0.375},
    {Ease::InBack, 0.75f, -0.10845508589},
    {Ease::OutBack, 0.5f, 1.375},
    {Ease::InOutBack, 0.25f, -0.1875},
    {Ease::InElastic, 0.5f, -0.02209708691},
    {Ease::OutElastic, 0.5f, 1.02209708691},
    // Bounce-out, one point in each of its four pieces.
    {Ease::OutBounce, 0.2f, 0.3025},
    {Ease::OutBounce, 0.5f, 0.71875},
    {Ease::OutBounce, 0.8f, 0.91224376731},
    {Ease::OutBounce, 0.95f, 0.973},
    {Ease::InBounce, 0.5f, 0.28125},
    {Ease::InOutBounce, 0.25f, 0.140625},
};

// In, out and in-out of one family.
struct Family {
    Ease in, out, inOut;
};
constexpr Family FAMILIES[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(EaseTest, CurvesGiveTheirKnownValues) {
    for (const Known& k : KNOWN)
        EXPECT_NEAR(Evaluate(k.ease, k.p), k.expected, 1e-6) << tween::EaseName(k.ease) << " at " << k.p;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsOutside) {
    for (int i = 0; i < tween::EASE_COUNT; ++i) {
        // The cast relies on the enumerators running from 0 to EASE_COUNT - 1 without gaps.
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(tween::EaseName(e)));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        // Equality is exact here because a formula built on sine or powers could miss 1 by a
        // rounding error.
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so range checks can let it slip through; it must
        // give the start value.
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTest, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(std::string(tween::EaseName(f.in)));
        for (float p = 0.05f; p < 1.0f; p += 0.05f) {
            // Out is in turned by half a turn: for the quad curves at p = 0.75, in(0.25) is 0.0625
            // and out is 0.9375.
            EXPECT_NEAR(Evaluate(f.out, p), 1.0f - Evaluate(f.in, 1.0f - p), 1e-5) << p;
            // The first half of in-out is the in curve at half size: InQuad gives 0.25 at 0.5, so
            // InOutQuad gives 0.125 at 0.25.
            EXPECT_NEAR(Evaluate(f.inOut, p * 0.5f), 0.5f * Evaluate(f.in, p), 1e-5) << p;
        }
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-6);
    }
}

TEST(EaseTest, BackInDipsBelowTheStartBeforeHeadingToTheEnd) {
    float lowest = 1.0f;
    for (float p = 0.01f; p < 1.0f; p += 0.01f) {
        // Widening p before multiplying keeps the reference in double, and both sides start from
        // the same rounded p.
        const double exact = double(p) * p * p - double(p) * std::sin(3.14159265358979323846 * p);
        EXPECT_NEAR(Evaluate(Ease::InBack, p), exact, 1e-6) << p;
        lowest = std::min(lowest, Evaluate(Ease::InBack, p));
    }
    // The curve is at -0.375 at p = 0.5, well past this limit; at 0.95 it has climbed back to
    // about 0.71.
    EXPECT_LT(lowest, -0.3f);
    EXPECT_GT(Evaluate(Ease::InBack, 0.95f), 0.5f);
}

TEST(EaseTest, BounceOutIsContinuousAcrossItsFourPieces) {
    for (const double breakpoint : {4.0 / 11.0, 8.0 / 11.0, 9.0 / 10.0}) {
        // The cast may round the breakpoint to either side, so one float down and one float up are
        // taken to be sure of a point on each side.
        const float below = std::nextafter(static_cast<float>(breakpoint), 0.0f);
        const float above = std::nextafter(static_cast<float>(breakpoint), 1.0f);
        EXPECT_NEAR(Evaluate(Ease::OutBounce, below), 1.0f, 1e-5) << breakpoint;
        EXPECT_NEAR(Evaluate(Ease::OutBounce, above), 1.0f, 1e-5) << breakpoint;
    }
    // Never above the end value, unlike back and elastic.
    for (float p = 0.0f; p <= 1.0f; p += 0.001f) EXPECT_LE(Evaluate(Ease::OutBounce, p), 1.0f + 1e-6f) << p;
}

TEST(EaseTest, NamesAreFoundWithOrWithoutTheEasePrefixInAnyCase) {
    struct Case {
        std::string_view name;
        std::optional<Ease> expected;
    };
    // What remains after the prefix, case and underscores must match a whole name, so a valid
    // start such as easeInBack in easeInBackwards is not enough.
    const Case cases[] = {
        {"linear", Ease::Linear},
        {"easeInBack", Ease::InBack},
        {"easeOutBounce", Ease::OutBounce},
        {"InBack", Ease::InBack},
        {"EASEINOUTSINE", Ease::InOutSine},
        {"ease_out_quad", Ease::OutQuad},
        {"outelastic", Ease::OutElastic},
        {"", std::nullopt},
        {"ease", std::nullopt},
        {"easeInBackwards", std::nullopt},
        {"spring", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tween::EaseFromName(c.name), c.expected) << c.name;
    // The round trip fails if two curves share a name or if a name cannot be parsed back.
    for (int i = 0; i < tween::EASE_COUNT; ++i)
        EXPECT_EQ(tween::EaseFromName(tween::EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
}
