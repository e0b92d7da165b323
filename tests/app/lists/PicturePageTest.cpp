// The page of a picture beside its list: every line of the list in a span
// of its own number, whatever its line ends, and nothing of the list's
// text taken as markup.
#include <gtest/gtest.h>

#include <string>

#include "app/lists/PicturePage.h"

namespace {

TEST(DrawPicturePage, NumbersEachLineAndTakesNoTextAsMarkup) {
  std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n";
  std::string page = DrawPicturePage("A <B>", svg, "\r\nTITLE <script>\r\nSECOND\nLAST");
  EXPECT_EQ(page.find("<?xml"), std::string::npos);  // the picture goes in without its declaration
  EXPECT_NE(page.find("<svg xmlns"), std::string::npos);
  EXPECT_NE(page.find("<title>A &lt;B&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<span id=\"L1\"> </span><span id=\"L2\">TITLE &lt;script&gt; </span>"),
            std::string::npos);
  EXPECT_NE(page.find("<span id=\"L3\">SECOND </span><span id=\"L4\">LAST </span></pre>"), std::string::npos);
  EXPECT_EQ(page.find("<span id=\"L5\""), std::string::npos);
  // Only the page's own script, and nothing fetched.
  EXPECT_EQ(page.find("<script"), page.rfind("<script"));
  EXPECT_EQ(page.find("src="), std::string::npos);
}

}  // namespace
