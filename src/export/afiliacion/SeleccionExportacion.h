#pragma once

#include "export/afiliacion/CriteriosExportacion.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace norvane::afiliacion {

// A selection statement built from a base text and criteria clauses, each
// clause with its values bound ("?"), never written into the text.
class SentenciaExportacion
{
public:
    SentenciaExportacion() = default;
    explicit SentenciaExportacion(QString base) : m_texto(std::move(base)) {}

    SentenciaExportacion &agregar(const QString &clausula, const QVariantList &valores = {});
    // A trailing "AND" is cut, then a trailing "WHERE" (case-sensitive; the
    // blank before the word stays): criteria left unset select with the base
    // condition alone, or with none.
    void cortarPalabrasFinales();

    const QString &texto() const { return m_texto; }
    const QVariantList &valores() const { return m_valores; }
    bool vacia() const { return m_texto.isEmpty(); }

private:
    QString m_texto;
    QVariantList m_valores;
};

// The selection of the kind for the criteria given, already cut; empty for
// kind 75, kinds outside the table, and kinds 76 and 100 (whose writers
// never read it).
SentenciaExportacion ArmarSeleccion(const CriteriosExportacion &c);

} // namespace norvane::afiliacion
