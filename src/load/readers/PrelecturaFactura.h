#pragma once

#include "load/checks/TiposRips.h"

#include <QHash>
#include <QString>
#include <memory>

namespace norvane {

class LoadContext;
class SqlQuery;

// The pre-read of a data line (LineInputInAF): before its check, a line
// registers its provider code in the set's translation table
// (ctx.matrizCodIps) when the code has exactly 12 characters and names an
// institution, so that the checks and writers of this and the later files
// recognise it. The provider layout reads its invoice lines through here
// (provider code in field 1) and keeps the start date (field 7) of the
// set's first invoice line as ctx.FechaInicioAF; the administrator layout
// reads all its files but the users' through here (provider code in field
// 2) and takes no date, its field 7 being an amount.
//
// A field is the text between two commas, blanks included; a field that no
// comma follows is not taken. A failed look-up leaves the code unregistered
// (its records then fail their provider-code check); nothing is reported.
class PrelecturaFactura
{
public:
    explicit PrelecturaFactura(LoadContext &ctx);
    ~PrelecturaFactura();

    void registrar(const QString &linea, Estructura estructura);

private:
    bool esInstitucion(const QString &codigo);

    LoadContext &m_ctx;
    std::unique_ptr<SqlQuery> m_consulta;
    // The answers of the run: institutions do not change while it works.
    QHash<QString, bool> m_respuestas;
};

} // namespace norvane
