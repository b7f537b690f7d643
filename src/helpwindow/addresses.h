// Where the maker can be reached: shown in the about text, the web address also opened by
// "Goto Website".
#pragma once

namespace vantorello {

inline constexpr char websiteAddress[] = "https://vantorello.example/";
inline constexpr char mailAddress[] = "info@vantorello.example";

} // namespace vantorello
