// The ten tooltips of the portrait, one picked at random by randomtip.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nuppel {

inline constexpr std::string_view lesson_prefix = "簡単なドイツ語を教えてあげるね！";

struct profile_tip {
    bool lesson; // shown after lesson_prefix, with nothing between
    std::string_view text;
};

// Tip k is profile_tips[k - 1].
inline constexpr std::array<profile_tip, 10> profile_tips{{
    {false, "メニューにある「ボッコ」は、イタリア人のぼくの友達だよ！目つきと性格悪いけど、優しいと"
            "こもあるんだよ"},
    {false,
     "もっとぼくの事が知りたい人は、ぜひ作者のHPに遊びに来てね！「ポンチャ」のコーナーにいるよ"},
    {false, "ぼくはドイツ出身だよ ドイツはとっても奇麗な国なんだ"},
    {true, "「Sehr erfreut:ゼールエフロイト」は「はじめまして」だよ！"},
    {true, "「Wie geht's?:ヴィゲッツ」は「お元気ですか？」だよ！"},
    {true, "「Guten Morgen:グーテンモーニン」は「おはよう」だよ！"},
    {true, "「Guten Tag:グーテンタグ」は「こんにちは」だよ！"},
    {true, "「Guten Abend:グーテンアブン」は「こんばんは」だよ！"},
    {true, "「Gute Nacht:グーテンナ」は「おやすみ」だよ！"},
    {true, "「Auf Wiedersehen:アウヴィダセン」は「さようなら」だよ！"},
}};

// Tip k (1 to 10, random_case of a draw), after the lesson prefix where it
// is a lesson.
std::string randomtip_text(int k);

} // namespace nuppel
