#pragma once

#include <string>

namespace sdk {

// The platform's share sheet as the game calls it. The desktop stand-in copies the text to
// the clipboard and shows a short notice over the game saying so.
class ShareSheet {
public:
    static constexpr float NOTICE_SEC = 2.0f;
    static constexpr const char* NOTICE_OBJECT_NAME = "ShareNotice";
    static constexpr int SORTING_ORDER = 31000;

    // False when the clipboard refused the text (the notice then says so).
    static bool Share(const std::string& text);
};

}  // namespace sdk
