#include "app/lists/PicturePage.h"

#include <string_view>

#include "app/lists/SvgText.h"

namespace {

constexpr std::string_view kStyle = R"(<style>
body { margin: 0; display: flex; align-items: flex-start; font-family: sans-serif; }
svg { flex: none; }
svg [data-line] { cursor: pointer; }
svg [data-line]:hover { opacity: 0.75; }
pre { margin: 0; padding: 8px; font-size: 12px; max-height: 100vh; overflow: auto; }
pre span { display: block; }
pre span.picked { background: #FFE066; }
</style>
)";

// One listener on the svg serves all shapes by searching upward from the clicked element. The
// synthetic click for the address has to bubble to reach it.
constexpr std::string_view kScript = R"(<script>
(function () {
  var picked = null;
  function pick(line) {
    var span = document.getElementById("L" + line);
    if (!span) return;
    if (picked) picked.className = "";
    span.className = "picked";
    picked = span;
    span.scrollIntoView({block: "center"});
  }
  document.querySelector("svg").addEventListener("click", function (event) {
    var shape = event.target.closest("[data-line]");
    if (shape) pick(shape.getAttribute("data-line"));
  });
  var asked = /^#click=(\d+)$/.exec(location.hash);
  if (asked) {
    var shape = document.querySelector('[data-line="' + asked[1] + '"]');
    if (shape) shape.dispatchEvent(new MouseEvent("click", {bubbles: true}));
  }
})();
</script>
)";

/// The list's lines, each in a span named after its line number.
std::string ListLines(const std::string& text) {
  std::string lines = "<pre>";
  int number = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The blank before the closing tag keeps an empty line's block from collapsing to no height.
    lines += "<span id=\"L" + std::to_string(number++) + "\">" + XmlEscaped(line) + " </span>";
    // A final line feed opens no further span: two ended lines give L1 and L2.
    start = end + 1;
  }
  return lines + "</pre>\n";
}

}  // namespace

std::string DrawPicturePage(const std::string& title, const std::string& svg, const std::string& listText) {
  // The picture goes inline without its XML declaration.
  size_t root = svg.find("<svg");
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     XmlEscaped(title) + "</title>\n" + std::string(kStyle) + "</head>\n<body>\n";
  page += root == std::string::npos ? svg : svg.substr(root);
  page += ListLines(listText);
  // Comes after the picture because it runs once parsed and looks up the svg immediately.
  page += kScript;
  page += "</body>\n</html>\n";
  return page;
}
