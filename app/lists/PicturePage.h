#pragma once
// A page that shows a list's picture beside the list's own text: clicking a
// shape in the picture highlights the line it stands for. One HTML file
// that holds everything it shows (the picture inline, the list, a short
// script of its own), so that it opens offline and loads nothing.

#include <string>

/// The page of `svg` (a picture from DrawPicture) and `listText` (the list
/// file's bytes, lines ending in CR LF or LF), titled `title`. Opened with
/// "#click=LINE" after its address, the page clicks the first shape of that
/// line itself once loaded, so that a browser without a mouse can check it.
std::string DrawPicturePage(const std::string& title, const std::string& svg, const std::string& listText);
