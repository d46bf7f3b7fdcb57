#!/usr/bin/python3
# The division export's UNO calls made by python3-uno, for comparison with bench_writer:
# a new Writer document, three headed tables through the view cursor, filled either cell by
# cell (as the Writer layer once did) or each table with one setDataArray call (as it does
# now). Usage: writer_bench.py CONNECTION ROWS [cells|bulk]
# Prints the seconds the export took (connecting not counted).
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def cell_name(col, row):
    name = ""
    while True:
        digit = col % 52
        name = (chr(65 + digit) if digit < 26 else chr(97 + digit - 26)) + name
        col //= 52
        if col == 0:
            break
        col -= 1
    return name + str(row + 1)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main():
    connection, rows = sys.argv[1], int(sys.argv[2])
    bulk = len(sys.argv) > 3 and sys.argv[3] == "bulk"
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve("uno:" + connection + ";StarOffice.ComponentContext")
    manager = context.ServiceManager
    start = time.perf_counter()
    desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    args = (prop("Hidden", False), prop("AsTemplate", False), prop("ReadOnly", False), prop("MacroExecutionMode", 0))
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, args)
    model = doc.getText().createTextCursor()
    view = doc.getCurrentController().getViewCursor()
    view.gotoEnd(False)
    model.gotoEnd(False)
    sections = [rows * 2 // 5, rows * 2 // 5, rows - 2 * (rows * 2 // 5)]
    for k, count in enumerate(sections):
        view.setString("Раздел %d" % (k + 1) + ("\r" if k < 2 else ""))
        view.gotoEnd(False)
        view.collapseToEnd()
        view.collapseToEnd()
        table = doc.createInstance("com.sun.star.text.TextTable")
        table.initialize(count + 1, 2)
        doc.Text.insertTextContent(view, table, False)
        def text(r, c):
            if r == 0:
                return "Наименование" if c == 0 else "Стоимость"
            return "Предмет %d" % r if c == 0 else "%d,00" % (r * 1000)
        if bulk:
            t = doc.getTextTables().getByIndex(k)
            t.getCellRangeByPosition(0, 0, 1, count).setDataArray(
                tuple(tuple(text(r, c) for c in range(2)) for r in range(count + 1)))
        else:
            for r in range(count + 1):
                for c in range(2):
                    t = doc.getTextTables().getByIndex(k)
                    cell = t.getCellByPosition(c, r)
                    t.createCursorByCellName(cell_name(c, r))
                    cell.setString(text(r, c))
        view.gotoEnd(False)
        view.collapseToEnd()
    elapsed = time.perf_counter() - start
    doc.close(True)
    print("%.3f" % elapsed)


main()
