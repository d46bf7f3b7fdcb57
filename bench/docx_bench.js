// The division export's shape made with the npm "docx" package: three titled tables of
// `rows` rows and two columns, ruled, written to `out`. Prints the milliseconds it took,
// building and packing included, node's start-up excluded.
// Usage: node docx_bench.js <node_modules folder> <rows> <out.docx>
const fs = require('fs');
const path = require('path');
const docx = require(path.join(process.argv[2], 'docx'));
const rows = Number(process.argv[3]);
const out = process.argv[4];

const start = process.hrtime.bigint();
const line = { style: docx.BorderStyle.SINGLE, size: 4, color: 'auto' };
const borders = { top: line, bottom: line, left: line, right: line, insideHorizontal: line, insideVertical: line };
const children = [];
for (let t = 1; t <= 3; t++) {
  children.push(new docx.Paragraph({ text: `Table ${t}` }));
  const tableRows = [];
  for (let r = 1; r <= rows; r++) {
    tableRows.push(new docx.TableRow({
      children: [
        new docx.TableCell({ children: [new docx.Paragraph(`Item number ${r}`)] }),
        new docx.TableCell({ children: [new docx.Paragraph(`${r} 234,56`)] }),
      ],
    }));
  }
  children.push(new docx.Table({ rows: tableRows, borders }));
}
children.push(new docx.Paragraph({}));
const document = new docx.Document({ sections: [{ children }] });
docx.Packer.toBuffer(document).then((buffer) => {
  fs.writeFileSync(out, buffer);
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  process.stdout.write(`${ms.toFixed(1)}\n`);
});
