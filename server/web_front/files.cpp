/*
 * Holds the web front's style sheet and icon as compiled-in text. The sheet declares its palette
 * once as custom properties on :root and overrides the same names under prefers-color-scheme:
 * dark, so every rule that reads a colour through var() follows the reader's scheme. h1 is the one
 * rule that switches to a different variable in dark mode. The on and off state dots use fixed
 * colours that stay the same in both schemes. aria-current on a link marks the current page,
 * choice or table with the accent colour.
 */
#include "server/web_front/files.h"

namespace kavra::server::web_front {

// Small screens first: one column, cells that wrap anywhere rather than widen the page; wider
// screens get the tournament's tables side by side.
const std::string_view kStyleSheet = R"css(:root {
  color-scheme: light dark;
  --paper: #fbf7ee; --ink: #231f1a; --muted: #6b6155; --line: #e2d8c6; --stripe: #f4ede0;
  --accent: #7a1414; --accent-ink: #fff; --link: #8a1c12; --gold: #b8860b;
}
@media (prefers-color-scheme: dark) {
  :root {
    --paper: #1b1917; --ink: #ece6dc; --muted: #a89f92; --line: #3a342d; --stripe: #24211e;
    --accent: #5c0e10; --accent-ink: #f6eee4; --link: #f0a58f; --gold: #e0b040;
  }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body {
  margin: 0; background: var(--paper); color: var(--ink); line-height: 1.45;
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", "WenQuanYi Micro Hei",
    sans-serif;
  overflow-wrap: anywhere;
}
a { color: var(--link); }
header {
  background: var(--accent); color: var(--accent-ink); padding: .5rem 1rem;
  display: flex; flex-wrap: wrap; align-items: center; gap: .25rem 1rem;
}
header a { color: var(--accent-ink); text-decoration: none; }
header a:hover, header a:focus { text-decoration: underline; }
header a[aria-current] { border-bottom: 2px solid var(--gold); }
.brand { font-weight: 700; font-size: 1.25rem; letter-spacing: .02em; }
header nav { display: flex; flex-wrap: wrap; gap: .25rem .9rem; flex: 1 1 auto; }
.languages { position: relative; font-size: .9rem; }
.languages summary { cursor: pointer; padding: .15rem 0; }
.languages ul {
  list-style: none; margin: .35rem 0 0; padding: .35rem .6rem; display: flex; flex-wrap: wrap; gap: .2rem .8rem;
  background: var(--accent); border-radius: .4rem;
}
main { max-width: 60rem; margin: 0 auto; padding: .5rem 1rem 1.5rem; }
h1 { font-size: 1.6rem; margin: .8rem 0 .4rem; color: var(--accent); }
h2 { font-size: 1.15rem; margin: 1.2rem 0 .5rem; }
@media (prefers-color-scheme: dark) { h1 { color: var(--link); } }
.table-title { letter-spacing: .03em; color: var(--muted); }
.lead, .count, .empty, .state { color: var(--muted); }
table { width: 100%; border-collapse: collapse; }
th, td { padding: .4rem .45rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
thead th { font-size: .85rem; color: var(--muted); font-weight: 600; }
tbody tr:nth-child(even) { background: var(--stripe); }
.place { width: 2.5rem; white-space: nowrap; }
.value { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.nick { font-weight: 600; }
.city { color: var(--muted); }
.flag { vertical-align: -1px; margin-right: .4rem; border: 1px solid var(--line); }
.country { font-size: .85rem; color: var(--muted); margin-right: .4rem; }
.choice { display: flex; flex-wrap: wrap; gap: .4rem; margin: .5rem 0 .8rem; }
.choice a, .all-tables a {
  display: inline-block; padding: .25rem .7rem; border: 1px solid var(--line); border-radius: 1rem;
  text-decoration: none;
}
.choice a[aria-current], .all-tables a[aria-current] { background: var(--accent); color: var(--accent-ink); }
.all-tables ol { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .4rem; font-size: .85rem; }
.overview { padding-left: 1.4rem; }
.overview li { margin: .3rem 0; }
.state.on::before, .state.off::before {
  content: ""; display: inline-block; width: .7rem; height: .7rem; border-radius: 50%; margin-right: .4rem;
}
.state.on::before { background: #2e8b3a; }
.state.off::before { background: #9a9a9a; }
.tables { display: grid; grid-template-columns: repeat(auto-fill, minmax(17rem, 1fr)); gap: .8rem; }
.tables section { border: 1px solid var(--line); border-radius: .5rem; padding: .2rem .8rem .5rem; }
.tables h3 { margin: .4rem 0; font-size: 1rem; }
.tables ol { list-style: none; margin: 0; padding: 0; }
.tables li { padding: .3rem 0; border-top: 1px solid var(--line); }
.tables li.free { color: var(--muted); }
.tables section.closed { opacity: .6; }
.tables li.closed { color: var(--muted); font-style: italic; }
.deal {
  margin-left: .4rem; padding: 0 .4rem; border: 1px solid var(--line); border-radius: .3rem;
  font-size: .75rem; font-weight: 400; color: var(--muted);
}
.seat {
  display: inline-block; min-width: 1.4rem; margin-right: .5rem; text-align: center; border-radius: .3rem;
  background: var(--stripe); color: var(--muted); font-size: .8rem;
}
.figures { display: block; font-size: .8rem; color: var(--muted); margin-left: 1.9rem; }
.stats th { font-weight: 400; }
.stats td { text-align: right; font-variant-numeric: tabular-nums; font-weight: 600; }
.news { border-top: 1px solid var(--line); }
.news h2, .news h3 { font-size: 1rem; color: var(--muted); margin: .8rem 0 .2rem; }
.news time { margin-left: .5rem; font-weight: 400; }
.news p { margin: .2rem 0 .8rem; }
footer { max-width: 60rem; margin: 0 auto; padding: 1rem; font-size: .8rem; color: var(--muted); }
)css";

// A 32 by 32 SVG icon: a rounded square with a single light shape on it. Its two fills repeat the
// light palette's --accent and --paper values as literals and do not read the sheet's custom
// properties, so a change of palette has to be made in both places. The text ends with a newline
// before the closing delimiter.
const std::string_view kIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect width="32" height="32" rx="6" fill="#7a1414"/><path d="M16 4C12 10 6 13 6 18.5a5 5 0 0 0 8.6 3.5L13 28h6l-1.6-6A5 5 0 0 0 26 18.5C26 13 20 10 16 4z" fill="#fbf7ee"/></svg>
)svg";

}  // namespace kavra::server::web_front
