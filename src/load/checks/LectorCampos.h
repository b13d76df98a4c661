#pragma once

#include <QString>
#include <QStringView>

namespace norvane {

// The comma tokenizer (LeerCampo) over one line: each call gives the next
// field, trimmed of blanks; fields are never quoted, a comma always ends a
// field. After the last field every call gives the empty text. The record
// checks cut their lines themselves (ChequeoRegistro.h); this serves the
// control-file reader and its rejection grid.
class LectorCampos
{
public:
    explicit LectorCampos(QStringView linea) : m_linea(linea) {}

    QString LeerCampo();
    // True once the field that ends the line has been read.
    bool alFinal() const { return m_fin == m_linea.size() + 1; }
    // 1-based position of the current field's first character and of the
    // comma that ends it (line length + 1 for the last field; 0 before the
    // first), as InicioCampo and FinCampo.
    qsizetype InicioCampo() const { return m_inicio; }
    qsizetype FinCampo() const { return m_fin; }

private:
    QStringView m_linea;
    qsizetype m_inicio = 0;
    qsizetype m_fin = 0;
};

} // namespace norvane
