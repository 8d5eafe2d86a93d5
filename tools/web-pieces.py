# Writes web/pieces.svg, the web page's own chess pieces: a sprite of 40x40 tiles,
# one a piece (wk, wq, ..., bp), as the board widget cm-chessboard takes it.
#
#   python3 tools/web-pieces.py
import pathlib

# Every piece stands on the same base; the shapes are in the tile's units.
BASE = '<rect x="9.5" y="31" width="21" height="4.5" rx="1.5"/>'
SHAPES = {
 "p": ['<path d="M14 31 C14 26 16.5 23 18 20 L22 20 C23.5 23 26 26 26 31 Z"/>',
       '<circle cx="20" cy="14.5" r="5.5"/>', BASE],
 "r": ['<path d="M12.5 31 L14 19 L26 19 L27.5 31 Z"/>',
       '<path d="M11 8.5 H15 V11.5 H18 V8.5 H22 V11.5 H25 V8.5 H29 V16.5 L26.5 19 H13.5 L11 16.5 Z"/>', BASE,
       {"d": "M13.5 19 H26.5 M12 16.5 H28"}],
 "b": ['<path d="M14 31 C14 27 16 24.5 17.5 22.5 L22.5 22.5 C24 24.5 26 27 26 31 Z"/>',
       '<path d="M20 6.5 C13.5 11.5 13.5 18 16.5 22.5 L23.5 22.5 C26.5 18 26.5 11.5 20 6.5 Z"/>',
       '<circle cx="20" cy="5" r="2.2"/>', BASE,
       {"d": "M22 11 L18.5 16.5 M16.5 22.5 H23.5"}],
 "n": ['<path d="M12.5 31 H28 C28.5 23 27 16 23.5 11.5 C21.5 9 19.5 7.5 17 7 L16 9.8 C12.5 11.5 10 15 8.8 19 C8.4 21 10.5 22.6 12.2 21.3 L15.3 18.8 C16.5 19.6 17.8 19.5 19 18.6 C18.5 23.5 12.5 25.5 12.5 31 Z"/>',
       BASE, {"circle": (16.8, 12.6, 1.1)}, {"d": "M22.5 12 C25 16 25.5 22 25 29"}],
 "q": ['<path d="M12 31 L14.5 21 L25.5 21 L28 31 Z"/>',
       '<path d="M10.5 11.5 L14.5 21 L25.5 21 L29.5 11.5 L24.5 17 L20 9 L15.5 17 Z"/>',
       '<circle cx="10.5" cy="10.5" r="2"/>', '<circle cx="20" cy="7.5" r="2"/>', '<circle cx="29.5" cy="10.5" r="2"/>',
       BASE, {"d": "M14.5 21 H25.5"}],
 "k": ['<path d="M12 31 L14.5 21 L25.5 21 L28 31 Z"/>',
       '<path d="M14.5 21 C10 17 12 11.5 17 12.5 C18.5 12.8 19.5 14 20 15.5 C20.5 14 21.5 12.8 23 12.5 C28 11.5 30 17 25.5 21 Z"/>',
       BASE, {"d": "M14.5 21 H25.5 M20 3.5 V12 M16.8 6.8 H23.2", "wide": True}],
}
# Fill, outline and the colour of the lines drawn on the piece.
COLOURS = {"w": ("#fafaf7", "#1a1a1a", "#1a1a1a"), "b": ("#262626", "#0d0d0d", "#e8e8e8")}
out = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<!-- The chess pieces of the Karvosel web page, drawn for it: MIT licence, like the',
       '     rest of the page (LICENSE). A sprite for cm-chessboard: one 40x40 tile a piece. -->',
       '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">']
for colour, (fill, stroke, detail) in COLOURS.items():
    for piece, shapes in SHAPES.items():
        out.append(f'  <g id="{colour}{piece}" fill="{fill}" stroke="{stroke}" stroke-width="1.5" stroke-linejoin="round">')
        for shape in shapes:
            if isinstance(shape, str):
                out.append("    " + shape)
            elif "circle" in shape:
                x, y, r = shape["circle"]
                out.append(f'    <circle cx="{x}" cy="{y}" r="{r}" fill="{detail}" stroke="none"/>')
            else:
                if shape.get("wide"):
                    # The king: the collar in the detail colour, the cross
                    # outlined and filled like the piece.
                    parts = shape["d"].split(" M")
                    out.append(f'    <path d="{parts[0]}" fill="none" stroke="{detail}" stroke-width="1.2"/>')
                    cross = "M" + " M".join(parts[1:])
                    out.append(f'    <path d="{cross}" fill="none" stroke="{stroke}" stroke-width="3.6" stroke-linecap="round"/>')
                    out.append(f'    <path d="{cross}" fill="none" stroke="{fill}" stroke-width="1.4" stroke-linecap="round"/>')
                else:
                    out.append(f'    <path d="{shape["d"]}" fill="none" stroke="{detail}" stroke-width="1.2" stroke-linecap="round"/>')
        out.append('  </g>')
out.append('</svg>')
open(pathlib.Path(__file__).resolve().parent.parent / 'web' / 'pieces.svg', 'w').write("\n".join(out) + "\n")
