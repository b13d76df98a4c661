#pragma once

#include <QList>
#include <QString>

namespace norvane {

class Database;

namespace instituciones {

// The institution search of the institution and contract windows: the active
// institutions of one municipality, by name, narrowed by name and code
// fragments, at most kMaxInstituciones of them.
struct FiltroInstituciones
{
    qint64 municipio = -1;     // Cod_Municipio as a number (item data of the municipality combo)
    QString nombre;            // fragment of the name; ignored when only blanks
    QString codigo;            // fragment of the code; ignored when only blanks
    bool excluirCodigoCeros = true; // leave out the placeholder institution "000000"
};

struct InstitucionListada
{
    QString codigo;
    QString nombre;
    // "<site>-<name>": the last two characters of the code, a hyphen, the name.
    QString texto() const;
};

struct ResultadoBusqueda
{
    QList<InstitucionListada> filas;
    bool demasiadas = false; // more matched than were listed
};

inline constexpr int kMaxInstituciones = 80;

// Runs the search. Filters are bound and match anywhere in their column,
// letter case ignored, blanks around the text kept; "%" and "_" match
// themselves. Throws DbError.
ResultadoBusqueda ConsultaIPS(const Database &db, const FiltroInstituciones &filtro);

// The municipality code as the tables hold it: at least five digits.
QString codigoMunicipio(qint64 municipio);

// The search's messages.
extern const QString kMsgSinInstituciones;   // "No se han Habilitado Instituciones en este Municipio"
extern const QString kTituloDemasiadas;      // "Consulta De Instituciones Prestadoras"
QString mensajeDemasiadas();                 // "Demasiadas Instituciones. ... Se Cargaron 80 Prestadores"

} // namespace instituciones
} // namespace norvane
