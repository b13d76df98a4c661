/*
 * Checks the criteria gathered by the export window and builds the texts its save dialog needs.
 * VerificarCriterios runs the checks of one kind and returns at the first failure, so the operator
 * corrects one field at a time. NombrePropuesto and FiltrosExportar then shape the file name and
 * the filters from the same criteria and environment. The functions keep no state: what they
 * return depends on their arguments and, for a name without its own pattern, on the table of
 * kinds.
 */
#include "export/afiliacion/VerificacionCriterios.h"

#include "export/CodigoEntidad.h"
#include "export/FormasCampo.h"
#include "export/afiliacion/TiposExportacion.h"

namespace norvane::afiliacion {

std::optional<FallaCriterio> VerificarCriterios(const CriteriosExportacion &c, const EntornoExportacion &entorno)
{
    switch (c.tipo) {
    case 54:
        if (!c.municipioElegido())
            return FallaCriterio{QStringLiteral("Debe seleccionar un municipio"), QStringLiteral("CmbMunicipio"), false};
        if (!c.arsElegida())
            return FallaCriterio{QStringLiteral("Debe seleccionar una ARS"), QStringLiteral("CmbARS"), false};
        if (!c.contratoElegido())
            return FallaCriterio{QStringLiteral("Debe seleccionar un contrato"), QStringLiteral("CmbContrato"), false};
        break;
    case 76:
        if (!c.municipioElegido())
            return FallaCriterio{QStringLiteral("Debe seleccionar un municipio para realizar la exportación"),
                                 QStringLiteral("CmbMunicipio")};
        if (!c.arsElegida())
            return FallaCriterio{QStringLiteral("Debe seleccionar una ARS para realizar la exportación"),
                                 QStringLiteral("CmbARS")};
        if (!c.contratoElegido())
            return FallaCriterio{QStringLiteral("Debe seleccionar un contrato para realizar la exportación"),
                                 QStringLiteral("CmbContrato")};
        if (!c.fechaInicialElegida)
            return FallaCriterio{QStringLiteral("Debe seleccionar la fecha inicial para realizar la exportación"),
                                 QStringLiteral("CmbInicio")};
        if (!c.fechaFinalElegida)
            return FallaCriterio{QStringLiteral("Debe seleccionar la fecha final para realizar la exportación"),
                                 QStringLiteral("CmbFin")};
        break;
    case 100:
        if (!c.fechaInicialElegida)
            return FallaCriterio{QStringLiteral("Debe seleccionar el periodo para realizar la exportación"),
                                 QStringLiteral("CmbInicio")};
        break;
    case 101:
        // The list begins with a blank entry, so position 0 means nothing chosen and -1 no
        // selection; positions 1 to 4 are the quarters.
        if (c.posPeriodoInformado < 1)
            return FallaCriterio{QStringLiteral("Debe seleccionar un período informado para realizar la exportación"),
                                 QStringLiteral("cmbPeriodoInformado")};
        if (c.posAnioInformado < 1)
            return FallaCriterio{
                QStringLiteral("Debe seleccionar el año del período informado para realizar la exportación"),
                QStringLiteral("cmbAñoInformado")};
        break;
    default:
        // Returns at once, so a kind without a case here also skips the entity code check below.
        return std::nullopt;
    }
    // The control file and name of kind 100 and the lines of kind 101 carry
    // the code as six digits.
    if (c.tipo == 100 || c.tipo == 101) {
        // An empty text means the code was accepted. The failure names no control, because the
        // code comes from the environment and no field of the window can correct it.
        const QString falla = RevisarCodigoEntidad(entorno.codEntidad, 6);
        if (!falla.isEmpty())
            return FallaCriterio{falla, QString()};
    }
    return std::nullopt;
}

namespace {

// Pads a numeric code to six digits, so "1234" gives "001234". Text that is not a number, the
// empty string included, comes back unchanged.
QString seisDigitos(const QString &codigo)
{
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    return ok ? CerosIzquierda(n, 6) : codigo;
}

} // namespace

QString NombrePropuesto(const CriteriosExportacion &c, const EntornoExportacion &entorno)
{
    switch (c.tipo) {
    case 54:
        // Kind 54 asks for the file before its criteria are checked, so the ARS code may still be
        // the "0" of the first two entries, which gives "000000", or empty.
        return QStringLiteral("MS") + seisDigitos(c.codARS) + FechaDiaMesAnio(entorno.fechaSistema, u"") +
               QStringLiteral(".txt");
    case 100:
        return QStringLiteral("AD217") + seisDigitos(entorno.codEntidad) + FechaDiaMesAnio(entorno.hoy, u"") +
               QStringLiteral(".txt");
    case 101:
        // Entity code "1234" with the second quarter gives "0012342.txt".
        return seisDigitos(entorno.codEntidad) + QString::number(c.posPeriodoInformado) + QStringLiteral(".txt");
    default:
        break;
    }
    const TipoExportacion *t = BuscarTipoExportacion(c.tipo);
    // The remaining kinds propose their bare file tag; a code outside the table proposes an empty
    // name.
    return t ? t->etiqueta : QString();
}

QStringList FiltrosExportar(const QString &titulo, const QString &etiqueta)
{
    // The window picks its initial filter by position, so a change of order here changes which one
    // it shows first.
    return {QStringLiteral("Todos los archivos (*.*)"),
            QStringLiteral("Texto ") + titulo + QStringLiteral(" (") + etiqueta + QStringLiteral("*.txt)"),
            QStringLiteral("Datos ") + titulo + QStringLiteral(" (") + etiqueta + QStringLiteral("*.dat ") + etiqueta +
                QStringLiteral("*.lst)"),
            QStringLiteral("Texto (*.txt)")};
}

} // namespace norvane::afiliacion
