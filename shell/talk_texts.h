// What the perched character says when it is clicked. Every text is shown
// exactly as written here; CR LF breaks the message box's lines.
#pragma once

#include <string_view>

namespace nuppel {

inline constexpr std::string_view talk_title = "ヌッペル";

// Cases 1 to 3.
inline constexpr std::string_view talk_greeting =
    "ぼくヌッペル！面白そうだから君のデスクトップで遊んであげるよ"
    "\r\n"
    "OPTIONで使いやすいように設定しておくといいよ";
// Case 4.
inline constexpr std::string_view talk_busy =
    "なーに？ぼくと話したいの？でも仕事の邪魔しちゃ悪いしなぁ";
// Case 5.
inline constexpr std::string_view talk_what_now =
    "ねーねー、今何してるの？あんまり根を詰めちゃ駄目だよっ";
// Case 6.
inline constexpr std::string_view talk_friend =
    "あのねっ、姉妹品の「ボコ丸」ではボッコに会えるよ"
    "\r\n"
    "でも、性格悪いし口も悪いし・・・行った先でメーワクかけてるんじゃないかなぁ";

// Case 7, the date and time: the four numbers go between these pieces.
inline constexpr std::string_view date_intro = "今日はねー、";
inline constexpr std::string_view date_month = "月";
inline constexpr std::string_view date_day = "日、";
inline constexpr std::string_view time_intro = "時刻は";
inline constexpr std::string_view time_hour = "時";
inline constexpr std::string_view time_minute = "分だよ！";

// Cases 8 to 10, the memory left: the percentage goes after the intro.
inline constexpr std::string_view memory_intro = "リソースの残りは";
inline constexpr std::string_view memory_percent = "% なんだって！";
inline constexpr std::string_view memory_question = "ところで、「りそーす」って何だろうね？";

inline constexpr std::string_view crlf = "\r\n";

} // namespace nuppel
