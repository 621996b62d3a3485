/*
 * Checks the text form of parameter sets and the editing of a user set against tables of cases.
 * SetText writes the entry count, then each parameter number, with a comma after every item;
 * ParseSetText reads it back within a parameter count.
 */
#include "engine/window/ParamSets.h"

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

TEST(ParamSetsTest, SetTextRoundTrips) {
    struct Case {
        ParamSet Set;
        std::string Text;
    };
    const Case cases[] = {{{0, 4, 12}, "3,0,4,12,"}, {{12, 0, 4}, "3,12,0,4,"}, {{}, ""}, {{7}, "1,7,"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetText(c.Set), c.Text);
        EXPECT_EQ(ParseSetText(c.Text, 300), c.Set) << c.Text;
    }
}

TEST(ParamSetsTest, ATextEditedByHandNamesNoMissingParameter) {
    struct Case {
        std::string Text;
        int Count;
        ParamSet Set;
    };
    // Numbers at or above the count, negative ones, repeats and an over-long number are dropped. A
    // header count larger than the entries takes what is there, and the x ends reading, so the 3
    // after it is lost.
    const Case cases[] = {
        {"3,0,4,40,", 34, {0, 4}},
        {"5,1,2,", 34, {1, 2}},
        {"2,1,x,3,", 34, {1}},
        {"2,-1,3,", 34, {3}},
        {"garbage", 34, {}},
        {"3,1,1,2,", 34, {1, 2}},
        {"1," + std::string(600, '1'), 34, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSetText(c.Text, c.Count), c.Set) << c.Text;
}

TEST(ParamSetsTest, EditingAppendsTicksRemovesUnticksAndStopsAtTheLimit) {
    struct Case {
        ParamSet From;
        std::vector<bool> Ticked;
        std::size_t Limit;
        ParamSet To;
        bool LimitHit;
    };
    // A kept 2 stays first and a newly ticked 0 goes after it. An unticked 0 is removed, and a set
    // already at limit 2 stays unchanged with LimitHit set.
    const Case cases[] = {
        {{2}, {true, false, true}, 300, {2, 0}, false},
        {{2, 0}, {false, false, true}, 300, {2}, false},
        {{1, 0}, {true, true, true}, 2, {1, 0}, true},
        {{}, {false, false}, 8, {}, false},
    };
    for (const Case& c : cases) {
        const SetEdit edit = EditUserSet(c.From, c.Ticked, c.Limit);
        EXPECT_EQ(edit.Set, c.To);
        EXPECT_EQ(edit.LimitHit, c.LimitHit);
    }
}

} // namespace
} // namespace velmotra::test
