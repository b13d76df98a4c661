#pragma once

#include "export/DescripcionArchivo.h"

#include <QStringList>
#include <optional>

namespace norvane {

class Database;

// The remissions some of whose service lines, in the tables of the files
// chosen and in the period and place of the criteria, may have no invoice
// stored under their own remission (a remission sent again whose invoices
// were refused as repeated, lines whose invoice is stored nowhere): every
// remission with such a line and, at most, a few more (a line that names
// its invoice in other letters' case). Only the lines the option, period,
// entity and place may write are looked at. Usually none: the writers then look
// up no line's invoice and count no line left out. Read in one statement,
// in the state the export reads, and returned as stored. nullopt when they
// are more than kMaximoRemisionesSinFactura, or a line has no remission:
// every line is then looked up. Where it finds first that no stored user
// meets what the users file asks (the file then gets no line, and no other
// file is written), it returns an empty list and sets *sinUsuarios. Under
// the entity's option, where it reads the remissions of the period that
// hold a user of the entity who meets the option, it sets *deLaEntidad to
// them (CriteriosExportacion::remisionesDeLaEntidad). Throws DbError.
// The most remissions the writers name by bound values: the users' statement
// names them once for each of the five service files beside the criteria's
// own values, and a statement binds at most 2,100 values on SQL Server.
constexpr qsizetype kMaximoRemisionesSinFactura = 200;

std::optional<QStringList> RemisionesSinFactura(const Database &db, const CriteriosExportacion &criterios,
                                                const SeleccionArchivos &seleccion, bool *sinUsuarios = nullptr,
                                                std::optional<QStringList> *deLaEntidad = nullptr);

} // namespace norvane
