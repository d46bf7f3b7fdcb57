#!/usr/bin/python3
"""Writes the claim template resources/tpl/isk.dot: a statement of claim for the division of
the spouses' joint property, as filed with a district court, in WordprocessingML.

Run it again after changing the text: scripts/make_claim_template.py
It needs python-docx (Debian python3-docx, installed by scripts/setup.sh).

Placeholders stand as plain text, each in a run of its own; README.md lists them all. The
program fills every detail the calculation holds; a detail not set becomes a blank «____».
Texts that depend on the case (whether the marriage lasts, whether there is a representative
or a compensation) are whole sentences or lines the program writes: {marriage-status},
{limitation}, {representative-block}, {compensation-request} and {costs-request}.
"""
import datetime
import os
import re
import sys
import zipfile

from docx import Document
from docx.enum.section import WD_SECTION
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_LINE_SPACING
from docx.oxml import OxmlElement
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


def numbered(doc, items):
    for number, text in enumerate(items, 1):
        paragraph(doc, "%d. %s" % (number, text), indent=False, left=0.63)


# The children of w:compat in the order of their schema's sequence (CT_Compat): Word refuses a
# settings part that has them in another order.
COMPAT_ORDER = """useSingleBorderforContiguousCells wpJustification noTabHangInd noLeading spaceForUL
    noColumnBalance balanceSingleByteDoubleByteWidth noExtraLineSpacing doNotLeaveBackslashAlone
    ulTrailSpace doNotExpandShiftReturn spacingInWholePoints printBodyTextBeforeHeader printColBlack
    wpSpaceWidth showBreaksInFrames subFontBySize suppressBottomSpacing suppressTopSpacing
    suppressSpacingAtTopOfPage suppressTopSpacingWP suppressSpBfAfterPgBrk swapBordersFacingPages
    convMailMergeEsc mwSmallCaps usePrinterMetrics doNotSuppressParagraphBorders wrapTrailSpaces
    alignTablesRowByRow forgetLastTabAlignment adjustLineHeightInTable noSpaceRaiseLower
    doNotUseHTMLParagraphAutoSpacing layoutRawTableWidth layoutTableRowsApart doNotBreakWrappedTables
    doNotSnapToGridInCell selectFldWithFirstOrLastChar applyBreakingRules doNotWrapTextWithPunct
    doNotUseEastAsianBreakRules growAutofit useFELayout useNormalStyleForList
    doNotUseIndentAsNumberingTabStop useAltKinsokuLineBreakRules allowSpaceOfSameStyleInTable
    doNotSuppressIndentation doNotAutofitConstrainedTables autofitToFirstFixedWidthCell
    underlineTabInNumList displayHangulFixedWidth splitPgBreakAndParaMark doNotVertAlignCellWithSp
    doNotBreakConstrainedForcedTable doNotVertAlignInTxbx useAnsiKerningPairs cachedColBalance
    compatSetting""".split()


def insert_in_order(parent, element, order):
    """Puts `element` among the children of `parent` where the schema's sequence `order` (local
    names) places it."""
    position = order.index(element.tag.split("}")[1])
    for child in parent:
        name = child.tag.split("}")[1] if "}" in child.tag else child.tag
        if name in order and order.index(name) > position:
            child.addprevious(element)
            return
    parent.append(element)


def do_not_stretch_lines_before_line_breaks(doc):
    """A justified paragraph keeps a line that ends in a line break as it is, in Word and in
    Writer, as the requests need: the money requests share one paragraph."""
    settings = doc.settings.element
    compat = settings.find(qn("w:compat"))
    if compat is None:
        compat = OxmlElement("w:compat")
        settings.append(compat)
    insert_in_order(compat, OxmlElement("w:doNotExpandShiftReturn"), COMPAT_ORDER)


def settings_of_our_own(doc):
    """The settings python-docx's own template brings that do not fit the claim: a zoom without
    the percentage the schema asks for, and the request to store a preview picture."""
    settings = doc.settings.element
    zoom = settings.find(qn("w:zoom"))
    if zoom is not None and zoom.get(qn("w:percent")) is None:
        zoom.set(qn("w:percent"), "100")
    for preview in settings.findall(qn("w:savePreviewPicture")):
        settings.remove(preview)


APP_XML = ("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
           '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
           'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
           "<Application>Dolmira</Application><DocSecurity>0</DocSecurity></Properties>")


def package_of_our_own(path):
    """Leaves out what python-docx's own template brings into the package: its thumbnail, its
    sample bibliography (custom XML) and the extended properties of the word processor that made
    it; the program is named instead."""
    with zipfile.ZipFile(path) as package:
        parts = [(info, package.read(info)) for info in package.infolist()]
    dropped = ("docProps/thumbnail.", "customXml/")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for info, content in parts:
            name = info.filename
            if name.startswith(dropped):
                continue
            if name == "docProps/app.xml":
                content = APP_XML.encode("utf-8")
            elif name in ("_rels/.rels", "word/_rels/document.xml.rels"):
                content = re.sub(rb'<Relationship [^>]*Type="[^"]*/(?:metadata/thumbnail|customXml)"[^>]*/>', b"",
                                 content)
            elif name == "[Content_Types].xml":
                content = re.sub(rb'<Override PartName="/customXml/[^"]*"[^>]*/>', b"", content)
                content = content.replace(b'<Default Extension="jpeg" ContentType="image/jpeg"/>', b"")
            package.writestr(name, content)


def calculation_table(doc):
    """«Расчёт цены иска»: the items and debts each party receives with their values and the
    sums (with debts: the property, the debts and what is left), then the totals, the claim
    value, the compensation and the duty."""
    rows = [
        ("Сторона", ["{calc-items-heading}"], "Стоимость"),
        (["Истец ", "{claimant}"], ["{claimant-items}"], ["{claimant-figures}"]),
        (["Ответчик ", "{defendant}"], ["{defendant-items}"], ["{defendant-figures}"]),
        (["{total-captions}"], None, ["{total-figures}"]),
        # The claim value, the claimant's share where the value is another, the compensation
        # when there is one, and the duty: a line each, as the case has them.
        (["{calc-captions}"], None, ["{calc-figures}"]),
    ]
    table = doc.add_table(rows=len(rows), cols=3)
    table.style = doc.styles["Table Grid"]
    table.autofit = False
    widths = (Cm(4.5), Cm(7.5), Cm(4.5))
    for column, width in zip(table.columns, widths):
        column.width = width
    for r, (first, second, third) in enumerate(rows):
        cells = table.rows[r].cells
        for c, width in enumerate(widths):
            cells[c].width = width
        if second is None:
            cells[0].merge(cells[1])
        for cell, parts, align in ((cells[0], first, WD_ALIGN_PARAGRAPH.LEFT),
                                   (cells[1], second, WD_ALIGN_PARAGRAPH.LEFT),
                                   (cells[2], third, WD_ALIGN_PARAGRAPH.RIGHT)):
            if parts is None:
                continue
            p = cell.paragraphs[0]
            p.alignment = align
            for text in [parts] if isinstance(parts, str) else parts:
                run = p.add_run(text)
                run.bold = r == 0
                run.font.size = Pt(12)


def signature(doc):
    """The date and the signature: the claimant's, or the representative's on the claimant's
    behalf. The date stays with the signature, and the signature's lines (paragraphs of their
    own in Writer) stay together."""
    paragraph(doc, "{today}", indent=False, before=24).paragraph_format.keep_with_next = True
    lines = paragraph(doc, "{signature}", align=WD_ALIGN_PARAGRAPH.LEFT, indent=False, before=12).paragraph_format
    lines.keep_together = True
    lines.keep_with_next = True


def page_numbers(section):
    """The page number, centred at the foot of every page."""
    p = section.footer.paragraphs[0]
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    field = OxmlElement("w:fldSimple")
    field.set(qn("w:instr"), "PAGE")
    run = OxmlElement("w:r")
    text = OxmlElement("w:t")
    text.text = "1"
    run.append(text)
    field.append(run)
    p._p.append(field)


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
    do_not_stretch_lines_before_line_breaks(doc)
    settings_of_our_own(doc)

    heading_block(doc, [
        ["В ", "{court}"],
        ["адрес: ", "{court-adr}"],
        "",
        ["Истец: ", "{claimant}"],
        ["дата рождения: ", "{claimant-birth}"],
        ["место рождения: ", "{claimant-birthplace}"],
        ["идентификатор: ", "{claimant-id}"],
        ["адрес: ", "{claimant-adr}"],
        ["телефон: ", "{claimant-phone}"],
        # A blank parts the two, so that each stands as a word of its own (Writer fills whole words).
        ["эл. почта: ", "{claimant-email}", " ", "{representative-block}"],
        "",
        ["Ответчик: ", "{defendant}"],
        ["дата рождения: ", "{defendant-birth}"],
        ["место рождения: ", "{defendant-birthplace}"],
        ["идентификатор: ", "{defendant-id}"],
        ["адрес: ", "{defendant-adr}"],
        ["телефон: ", "{defendant-phone}"],
        ["эл. почта: ", "{defendant-email}"],
        "",
        ["Цена иска: ", "{claim-value}"],
        ["Государственная пошлина: ", "{duty}"],
    ])

    paragraph(doc, "ИСКОВОЕ ЗАЯВЛЕНИЕ", align=WD_ALIGN_PARAGRAPH.CENTER, indent=False, bold=True, before=24)
    paragraph(doc, "о разделе совместно нажитого имущества супругов", align=WD_ALIGN_PARAGRAPH.CENTER,
              indent=False, bold=True, after=12)

    # The registry office as the dialog asks for it, in the nominative.
    paragraph(doc, ["Между ", "{claimant-5}", " и ", "{defendant-5}", " ", "{marriage-date}",
                    " заключён брак (орган записи актов гражданского состояния: ", "{marriage-registry}",
                    "; запись акта о заключении брака №\u00a0", "{marriage-record}", "). ", "{marriage-status}"])
    paragraph(doc, ["Семейные отношения между сторонами фактически прекращены с ", "{separation-date}",
                    ", с этого времени общее хозяйство не ведётся."])
    paragraph(doc, "В период брака на общие доходы супругов приобретено следующее имущество:")
    # Left-aligned: the items are parted by line breaks, which a justified paragraph would stretch.
    paragraph(doc, "{court-property-list}", align=WD_ALIGN_PARAGRAPH.LEFT, indent=False, left=1.25)
    # The common debts and each spouse's own property, when there are any, follow as paragraphs
    # of their own (each value starts a new one); without them nothing is added.
    paragraph(doc, ["Брачный договор не заключался. Иные лица, кроме истца и ответчика, права на это "
                    "имущество не заявляли.", "{common-debts}", "{own-property}"])
    paragraph(doc, ["Соглашение о разделе общего имущества между истцом и ответчиком не достигнуто: истец "
                    "предлагал ответчику разделить имущество добровольно, однако ответчик от этого уклоняется. "
                    "Истец предлагает разделить имущество ", "{shares-clause}", ": ", "{division-sums}",
                    "{compensation-clause}", "."])

    paragraph(doc, "В силу статьи 34 Семейного кодекса Российской Федерации имущество, нажитое супругами во "
                   "время брака, является их совместной собственностью; к нему относятся также приобретённые за "
                   "счёт общих доходов супругов движимые и недвижимые вещи, ценные бумаги, паи, вклады и иное "
                   "имущество, независимо от того, на имя кого из супругов оно приобретено.")
    paragraph(doc, ["Согласно пунктам 1 и 3 статьи 38 Семейного кодекса Российской Федерации раздел общего "
                    "имущества супругов может быть произведён как в период брака, так и после его расторжения по "
                    "требованию любого из супругов; в случае спора раздел производится в судебном порядке. Суд "
                    "определяет, какое имущество подлежит передаче каждому из супругов, а если одному из супругов "
                    "передаётся имущество, стоимость которого превышает причитающуюся ему долю, другому супругу "
                    "может быть присуждена соответствующая денежная компенсация.", "{limitation}"])
    # With unequal shares {shares-grounds} adds the court's power to depart from equality, and
    # the reason; with half each it is empty.
    paragraph(doc, ["Пунктом 1 статьи 39 Семейного кодекса Российской Федерации установлено, что при разделе "
                    "общего имущества супругов их доли признаются равными, если иное не предусмотрено договором "
                    "между супругами. Статьями 252 и 254 Гражданского кодекса Российской Федерации "
                    "предусмотрены раздел имущества, находящегося в общей собственности, и выплата участнику "
                    "долевой собственности компенсации вместо выдела его доли в натуре.", "{shares-grounds}"])
    paragraph(doc, ["{claim-value-sentence}", "; государственная пошлина, исчисленная по подпункту 1 пункта 1 статьи 333.19 Налогового "
                    "кодекса Российской Федерации, составляет ", "{duty}", ", её возмещения с ответчика истец "
                    "просит по статье 98 Гражданского процессуального кодекса Российской Федерации."])
    paragraph(doc, "На основании изложенного, руководствуясь статьями 34, 38, 39 Семейного кодекса Российской "
                   "Федерации, статьями 252, 254 Гражданского кодекса Российской Федерации, статьями 91, 98, 131, "
                   "132 Гражданского процессуального кодекса Российской Федерации, статьёй 333.19 Налогового "
                   "кодекса Российской Федерации,")

    paragraph(doc, "ПРОШУ:", align=WD_ALIGN_PARAGRAPH.CENTER, indent=False, bold=True, before=12, after=12)
    paragraph(doc, ["1. Произвести раздел общего имущества, нажитого в браке между ", "{claimant-5}", " и ",
                    "{defendant-5}", ", ", "{shares-request}", "."], indent=False)
    paragraph(doc, "2. Прекратить право общей совместной собственности сторон на имущество, указанное в пункте 3.",
              indent=False)
    # Request 3: what each party receives, each item on a line of its own; a party who receives
    # nothing has no request. The request on the common debts, when there are any, follows it.
    paragraph(doc, ["{ownership-requests}", "{debts-request}"], align=WD_ALIGN_PARAGRAPH.LEFT, indent=False)
    # The compensation request, when there is a payment, ends in a line break; the costs
    # request is numbered after it.
    paragraph(doc, ["{compensation-request}", "{costs-request}"], indent=False)

    # Only what applies, numbered; the calculation of the claim value is one of them.
    paragraph(doc, "Приложения:", indent=False, before=12)
    paragraph(doc, "{attachments}", align=WD_ALIGN_PARAGRAPH.LEFT, indent=False)

    signature(doc)

    doc.add_page_break()
    paragraph(doc, "{calculation-heading}", align=WD_ALIGN_PARAGRAPH.RIGHT, indent=False, after=12)
    paragraph(doc, "Расчёт цены иска", align=WD_ALIGN_PARAGRAPH.CENTER, indent=False, bold=True, after=12)
    calculation_table(doc)
    # How the claim value and the compensation were taken.
    paragraph(doc, "{calculation-note}", before=12)
    signature(doc)
    page_numbers(section)

    # The claim's own properties: the program dates each claim when it is made.
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0, tzinfo=None)
    properties = doc.core_properties
    properties.title = "Исковое заявление о разделе совместно нажитого имущества супругов"
    properties.subject = "Раздел совместно нажитого имущества супругов"
    properties.author = "Dolmira"
    properties.last_modified_by = "Dolmira"
    properties.comments = ""
    properties.revision = 1
    properties.created = now
    properties.modified = now
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    doc.save(out)
    package_of_our_own(out)


main()
