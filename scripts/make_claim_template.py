#!/usr/bin/python3
"""Writes the claim template resources/tpl/isk.dot: a statement of claim for the division of
the spouses' joint property, as filed with a district court, in WordprocessingML.

Run it again after changing the text: scripts/make_claim_template.py
It needs python-docx (Debian python3-docx, installed by scripts/setup.sh).

Placeholders stand as plain text, each in a run of its own:
  {claimant} {defendant}          the parties' names
  {claimant-5} {defendant-5}      the names in the instrumental case (after «между», «с», «за»)
  {claimant-adr} {defendant-adr}  the parties' addresses
  {property-list}                 the property, an item a line
Blanks «____» stand where the lawyer adds what the calculation does not hold.
"""
import os
import sys

from docx import Document
from docx.enum.section import WD_SECTION
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_LINE_SPACING
from docx.oxml.ns import qn
from docx.shared import Cm, Pt

BLANK = "____________"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "tpl", "isk.dot")


def set_font(style):
    style.font.name = "Times New Roman"
    style.font.size = Pt(14)
    fonts = style.element.get_or_add_rPr().get_or_add_rFonts()
    for attribute in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
        fonts.set(qn(attribute), "Times New Roman")


def paragraph(doc, parts, align=WD_ALIGN_PARAGRAPH.JUSTIFY, indent=True, bold=False, before=0, after=0, left=None):
    """A paragraph of runs; `parts` is a text or a list of texts (each placeholder its own run)."""
    p = doc.add_paragraph()
    p.alignment = align
    fmt = p.paragraph_format
    fmt.first_line_indent = Cm(1.25) if indent else Cm(0)
    fmt.space_before = Pt(before)
    fmt.space_after = Pt(after)
    if left is not None:
        fmt.left_indent = Cm(left)
    for text in [parts] if isinstance(parts, str) else parts:
        run = p.add_run(text)
        run.bold = bold
    return p


def heading_block(doc, lines):
    """The addressee and the parties: a block in the right half of the page."""
    for parts in lines:
        paragraph(doc, parts, align=WD_ALIGN_PARAGRAPH.LEFT, indent=False, left=8.0)


def main():
    doc = Document()
    section = doc.sections[0]
    section.page_height, section.page_width = Cm(29.7), Cm(21.0)
    section.left_margin, section.right_margin = Cm(3.0), Cm(1.5)
    section.top_margin, section.bottom_margin = Cm(2.0), Cm(2.0)
    normal = doc.styles["Normal"]
    set_font(normal)
    normal.paragraph_format.line_spacing_rule = WD_LINE_SPACING.SINGLE
    normal.paragraph_format.space_after = Pt(0)

    heading_block(doc, [
        "В " + BLANK + " районный суд",
        "г. " + BLANK,
        "адрес: " + BLANK,
        "",
        ["Истец: ", "{claimant}"],
        ["адрес: ", "{claimant-adr}"],
        "телефон: " + BLANK,
        "",
        ["Ответчик: ", "{defendant}"],
        ["адрес: ", "{defendant-adr}"],
        "телефон: " + BLANK,
        "",
        "Цена иска: " + BLANK + " руб.",
        "Государственная пошлина: " + BLANK + " руб.",
    ])

    paragraph(doc, "ИСКОВОЕ ЗАЯВЛЕНИЕ", align=WD_ALIGN_PARAGRAPH.CENTER, indent=False, bold=True, before=24)
    paragraph(doc, "о разделе совместно нажитого имущества супругов", align=WD_ALIGN_PARAGRAPH.CENTER,
              indent=False, bold=True, after=12)

    paragraph(doc, ["Между ", "{claimant-5}", " и ", "{defendant-5}",
                    " «___» " + BLANK + " ____ г. заключён брак, зарегистрированный " + BLANK +
                    " (актовая запись № ______)."])
    paragraph(doc, "Брак расторгнут «___» " + BLANK + " ____ г. " + BLANK +
                   " (решением суда или органом записи актов гражданского состояния), что подтверждается "
                   "свидетельством о расторжении брака № ______ от «___» " + BLANK + " ____ г. "
                   "Семейные отношения фактически прекращены с «___» " + BLANK + " ____ г., "
                   "с этого времени общее хозяйство не ведётся.")
    paragraph(doc, "В период брака на общие доходы супругов приобретено следующее имущество:")
    # Left-aligned: the items are parted by line breaks, which a justified paragraph would stretch.
    paragraph(doc, "{property-list}", align=WD_ALIGN_PARAGRAPH.LEFT, indent=False, left=1.25)
    paragraph(doc, ["Брачный договор не заключался. Иные лица, кроме истца и ответчика, права на это "
                    "имущество не заявляли. Соглашение о разделе общего имущества между истцом и ответчиком "
                    "не достигнуто: проживая раздельно с ", "{defendant-5}",
                    ", истец неоднократно предлагал разделить имущество добровольно, однако ответчик от этого "
                    "уклоняется."])

    paragraph(doc, "В силу статьи 34 Семейного кодекса Российской Федерации имущество, нажитое супругами во "
                   "время брака, является их совместной собственностью; к нему относятся также приобретённые за "
                   "счёт общих доходов супругов движимые и недвижимые вещи, ценные бумаги, паи, вклады и иное "
                   "имущество, независимо от того, на имя кого из супругов оно приобретено.")
    paragraph(doc, "Согласно пунктам 1 и 3 статьи 38 Семейного кодекса Российской Федерации раздел общего "
                   "имущества супругов может быть произведён как в период брака, так и после его расторжения по "
                   "требованию любого из супругов; в случае спора раздел производится в судебном порядке. Суд "
                   "определяет, какое имущество подлежит передаче каждому из супругов, а если одному из супругов "
                   "передаётся имущество, стоимость которого превышает причитающуюся ему долю, другому супругу "
                   "может быть присуждена соответствующая денежная компенсация.")
    paragraph(doc, "Пунктом 1 статьи 39 Семейного кодекса Российской Федерации установлено, что при разделе "
                   "общего имущества супругов их доли признаются равными, если иное не предусмотрено договором "
                   "между супругами. Статьями 252 и 254 Гражданского кодекса Российской Федерации "
                   "предусмотрены раздел имущества, находящегося в общей собственности, и выплата участнику "
                   "долевой собственности компенсации вместо выдела его доли в натуре.")
    paragraph(doc, "Трёхлетний срок исковой давности, установленный пунктом 7 статьи 38 Семейного кодекса "
                   "Российской Федерации для требований о разделе общего имущества супругов, брак которых "
                   "расторгнут, истцом не пропущен.")
    paragraph(doc, "На основании изложенного, руководствуясь статьями 34, 38, 39 Семейного кодекса Российской "
                   "Федерации, статьями 252, 254 Гражданского кодекса Российской Федерации, статьями 131, 132 "
                   "Гражданского процессуального кодекса Российской Федерации,")

    paragraph(doc, "ПРОШУ:", align=WD_ALIGN_PARAGRAPH.CENTER, indent=False, bold=True, before=12, after=12)
    paragraph(doc, ["1. Произвести раздел общего имущества, нажитого в браке между ", "{claimant-5}", " и ",
                    "{defendant-5}", ", признав доли супругов в нём равными."])
    paragraph(doc, ["2. Признать за ", "{claimant-5}", " право собственности на следующее имущество: " + BLANK + "."])
    paragraph(doc, ["3. Признать за ", "{defendant-5}", " право собственности на следующее имущество: " + BLANK + "."])
    paragraph(doc, "4. Взыскать с ответчика в пользу истца денежную компенсацию за превышение стоимости "
                   "переданного ответчику имущества над причитающейся ему долей в размере " + BLANK + " руб.")
    paragraph(doc, "5. Взыскать с ответчика в пользу истца расходы по уплате государственной пошлины в размере " +
                   BLANK + " руб.")

    paragraph(doc, "Приложения:", indent=False, before=12)
    for number, text in enumerate([
            "Копия искового заявления для ответчика.",
            "Документ об уплате государственной пошлины.",
            "Копия свидетельства о заключении брака.",
            "Копия свидетельства о расторжении брака или решения суда о расторжении брака.",
            "Копии документов о приобретении имущества в период брака.",
            "Документы о стоимости имущества и расчёт цены иска.",
            "Документ о направлении ответчику копии искового заявления и приложенных к нему документов."], 1):
        paragraph(doc, "%d. %s" % (number, text), indent=False, left=0.63)

    paragraph(doc, "«___» " + BLANK + " 20___ г.", indent=False, before=24)
    paragraph(doc, ["Истец ____________________ / ", "{claimant}", " /"], align=WD_ALIGN_PARAGRAPH.LEFT,
              indent=False, before=12)

    doc.core_properties.title = "Исковое заявление о разделе совместно нажитого имущества супругов"
    doc.core_properties.author = "Dolmira"
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    doc.save(out)


main()
