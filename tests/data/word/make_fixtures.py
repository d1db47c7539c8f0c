#!/usr/bin/env python3
"""Makes the Word fixtures of the data-source tests: small .docx packages written here, and
.doc files converted from them once with LibreOffice (soffice --headless). Run in this folder."""
import subprocess
import zipfile

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'


def para(text):
    return f'<w:p><w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


def cell(*paragraphs):
    body = ''.join(paragraphs) or '<w:p/>'
    return f'<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>{body}</w:tc>'


def table(rows):
    cols = max(len(r) for r in rows)
    grid = ''.join('<w:gridCol w:w="2000"/>' for _ in range(cols))
    body = ''.join('<w:tr>' + ''.join(r) + '</w:tr>' for r in rows)
    return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
            f'<w:tblGrid>{grid}</w:tblGrid>{body}</w:tbl>')


def simple(rows):
    return table([[cell(para(c)) for c in row] for row in rows])


def docx(name, body):
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                f'<w:document xmlns:w="{W}"><w:body>{body}<w:sectPr/></w:body></w:document>')
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
                   '"application/xml"/><Override PartName="/word/document.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr('_rels/.rels',
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
                   'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr('word/document.xml', document)


# A table after paragraphs: row 1 the names; a cell with two paragraphs, a tab and a line break.
two_lines = ('<w:p><w:r><w:t>Zeile 1</w:t></w:r></w:p>'
             '<w:p><w:r><w:t>Zeile</w:t></w:r><w:r><w:tab/><w:t>2</w:t><w:br/><w:t>Ende</w:t></w:r></w:p>')
docx('tabelle.docx',
     para('Adressen für den Seriendruck') + para('Stand: Mai') +
     table([[cell(para('Vorname')), cell(para('Name')), cell(para('Ort'))],
            [cell(para('Anna')), cell(para('Berg')), cell(para('Köln'))],
            [cell(para('Jörg')), cell(para('Müller')), cell(two_lines)],
            [cell(), cell(para('Ölberg €')), cell(para('Süd'))]]) +
     para('Ende der Liste'))
docx('zwei_tabellen.docx',
     para('Erste') + simple([['a', 'b'], ['1', '2']]) + para('Zweite') + simple([['c'], ['3']]))
docx('keine_tabelle.docx', para('Nur Text') + para('ohne Tabelle'))
# A table nested in a cell belongs to that cell.
docx('verschachtelt.docx',
     para('Vorher') +
     table([[cell(para('Feld')), cell(para('Mehr'))],
            [cell(para('x'), simple([['i1', 'i2'], ['i3', 'i4']]), para('y')), cell(para('z'))]]) +
     para('Nachher'))

for name in ('tabelle', 'zwei_tabellen', 'keine_tabelle', 'verschachtelt'):
    subprocess.run(['soffice', '--headless', '--convert-to', 'doc:MS Word 97', f'{name}.docx'], check=True)
# The same table as LibreOffice writes a package (styles, settings, its own markup).
subprocess.run(['soffice', '--headless', '--convert-to', 'docx:MS Word 2007 XML', '--outdir', 'lo', 'tabelle.doc'],
               check=True)
subprocess.run(['mv', 'lo/tabelle.docx', 'tabelle_lo.docx'], check=True)
subprocess.run(['rmdir', 'lo'], check=True)
