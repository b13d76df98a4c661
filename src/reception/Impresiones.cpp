/*
 * Prepares the reports of the reception windows and puts them into the viewer's slots. The
 * functions returning a SolicitudReporte choose a template and title and write the record
 * selection as formula text; the Imprimir functions load those requests and caption the buttons.
 * The invoice-control letter reads rows that must first be built in Rpt_RipsControl for the
 * operator, so a sequence with a letter builds it before touching a slot. Slots count from 1 and
 * buttons from 0: slot n has button n - 1.
 */
#include "reception/Impresiones.h"

#include "db/DbError.h"
#include "load/control/Remision.h"
#include "reception/CartaControl.h"
#include "reception/Remisiones.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"

namespace norvane {

using reporte::LiteralFormula;

namespace {

// The letter of one remission and the letter of a period share this template and title; only their
// selection formulas differ.
const QString kCartaFacturacion = QStringLiteral("CartaRipsFacturacion.rpt");
const QString kTituloCartaFacturacion = QStringLiteral("Reporte de Control De Facturación");

// Despite its name, `seleccion` is not the record selection, which travels in s.seleccion: callers
// pass the operator's name in it or leave it empty.
void cargar(reporte::ControlReportes &control, int ranura, const SolicitudReporte &s, const QString &titulo,
            const QString &seleccion = {})
{
    reporte::CargarReporteEnVisor(control, ranura, s.seleccion, QStringLiteral("Reportes\\") + s.archivo, s.titulo,
                                  titulo, seleccion, {}, {}, {}, {});
}

// A database failure of a letter: reported, and the viewer stays closed.
bool cartaConstruida(reporte::ControlReportes &control, const std::function<SolicitudReporte()> &construir,
                     SolicitudReporte &carta)
{
    // Only DbError is handled; any other exception passes to the caller. When `construir` throws,
    // `carta` keeps its earlier value.
    try {
        carta = construir();
        return true;
    } catch (const DbError &e) {
        control.avisos().manejarError(0, e.mensaje());
        return false;
    }
}

// The day is dropped, as periods count by month: 17 March 2024 gives date(2024, 3, 01).
QString fechaFormula(const QDate &d)
{
    return QStringLiteral("date(%1, %2, 01)").arg(d.year()).arg(d.month());
}

} // namespace

// --- Reception prints

SolicitudReporte ImprimeOrden(const Database &db, const DatosImpresionRecepcion &d)
{
    SolicitudReporte s{QStringLiteral("ordenproc.rpt"), QStringLiteral("Orden de Procesamiento para RIPS"), {}};
    if (d.codInstitucion.isEmpty())
        return s;
    // The key is made from the listed file's number and the second condition from the window's, so
    // both must name the same remission for a record to match.
    s.seleccion = QStringLiteral("{Rips_Remision.Remision} = ") +
                  LiteralFormula(ClaveRemision(db, d.codInstitucion, d.numeroGrilla.toUpper(), false)) +
                  QStringLiteral(" And {Rips_Remision.Cod_Remision} = ") + LiteralFormula(d.numeroDigitado.toUpper()) +
                  u' ';
    return s;
}

SolicitudReporte ImprimeCertificado(const Database &db, const DatosImpresionRecepcion &d)
{
    SolicitudReporte s{QStringLiteral("CertRips.rpt"), QStringLiteral("Certificación de Recepción de RIPS"), {}};
    if (d.codInstitucion.isEmpty())
        return s;
    // Letter case matters for the match: "ab12" is looked for as "AB12" in a contract reception
    // but stays "ab12" in a pre-validation.
    const QString numero = d.prevalidacion ? d.numeroGrilla : d.numeroGrilla.toUpper();
    const QString codRemision = d.prevalidacion ? d.numeroDigitado : d.numeroDigitado.toUpper();
    s.seleccion = QStringLiteral("{Rips_Remision.Remision} = ") +
                  LiteralFormula(ClaveRemision(db, d.codInstitucion, numero, d.prevalidacion)) +
                  QStringLiteral(" And {Rips_Remision.Cod_Remision} = ") + LiteralFormula(codRemision) + u' ';
    return s;
}

// No "V" is added for a pre-validation, so both kinds of reception get the same key for the same
// number.
QString ClaveTablasControl(const Database &db, const QString &codInstitucion, const QString &numero)
{
    return CodigoSedePrincipal(db, codInstitucion) + numero.trimmed();
}

// Building replaces all of the operator's rows, so an operator has one letter at a time. The
// operator condition keeps out rows that others built for the same remission.
SolicitudReporte CartaRemision(const Database &db, const QString &operador, const QString &clave)
{
    ConstruirCartaControl(db, operador, AlcanceCarta::remision(clave));
    // The work tables' key has no "V": selected there, a pre-validation's
    // letter is the same as a contract reception's.
    return {kCartaFacturacion, kTituloCartaFacturacion,
            QStringLiteral("{Rpt_RipsControl.Remision} = ") + LiteralFormula(clave) +
                QStringLiteral(" And {Rpt_RipsControl.Cod_Usuario} = ") + LiteralFormula(operador)};
}

bool ImprimirRecepcion(reporte::ControlReportes &control, const DatosImpresionRecepcion &d, bool conOrden)
{
    const Database &db = control.db();
    SolicitudReporte carta;
    SolicitudReporte orden, certificado;
    QString clave;
    // Order, certificate and letter are all prepared inside the guarded call because each uses the
    // database. Nothing is loaded until all of them exist, so a failure leaves no half-filled set
    // of prints.
    if (!cartaConstruida(
            control,
            [&] {
                if (conOrden)
                    orden = ImprimeOrden(db, d);
                certificado = ImprimeCertificado(db, d);
                clave = ClaveTablasControl(db, d.codInstitucion, d.numeroDigitado);
                return CartaRemision(db, d.operador, clave);
            },
            carta))
        return false;
    // With the order, the certificate takes slot 2 and the letter slot 3; without it they take 1
    // and 2.
    int ranura = 1;
    // The office's name heads each print, as it heads the listings.
    if (conOrden) {
        cargar(control, ranura, orden, d.nombreEntidad);
        control.setTextoBoton(0, QStringLiteral("Orden"));
        ++ranura;
    }
    cargar(control, ranura, certificado, d.nombreEntidad, d.nombreOperador);
    control.setTextoBoton(ranura - 1, QStringLiteral("Certificado"));
    ++ranura;
    cargar(control, ranura, carta, d.nombreEntidad);
    control.setTextoBoton(ranura - 1, QStringLiteral("Control Factura"));
    return true;
}

// --- Control of receptions per period

namespace {

// Only reported deliveries in mode 999 are read from Rips_Remision. The other two cases share the
// same formula on Rips_Remision_Control, and just the template and title tell them apart.
SolicitudReporte entregas(const DatosMovimiento &d, bool reportados)
{
    const bool generales = reportados && d.modo == 999;
    SolicitudReporte s;
    if (!reportados) {
        s.archivo = QStringLiteral("ControlRipsNoRep.rpt");
        s.titulo = QStringLiteral("Informe de Archivos Rips No Reportados");
    } else if (generales) {
        s.archivo = QStringLiteral("ControlRipsPV.rpt");
        s.titulo = QStringLiteral("Informe de Archivos Rips Reportados (Generales)");
    } else {
        s.archivo = QStringLiteral("ControlRips.rpt");
        s.titulo = QStringLiteral("Informe de Archivos Rips Reportados (Contratados)");
    }
    const QString tabla = generales ? QStringLiteral("{Rips_Remision.") : QStringLiteral("{Rips_Remision_Control.");
    const QString fecha = tabla + (generales ? QStringLiteral("Fecha_Reporte}") : QStringLiteral("Periodo}"));
    if (!d.codInstitucion.isEmpty())
        s.seleccion = tabla + QStringLiteral("Cod_Ips} = ") + LiteralFormula(d.codInstitucion) + QStringLiteral(" And ");
    // Both ends are included: January to March 2024 becomes >= date(2024, 1, 01) and <= date(2024,
    // 3, 01), which covers March as long as its rows carry the first day of the month.
    s.seleccion += fecha + QStringLiteral(" >= ") + fechaFormula(d.desde) + QStringLiteral(" And ") + fecha +
                   QStringLiteral(" <= ") + fechaFormula(d.hasta) + u' ';
    return s;
}

} // namespace

SolicitudReporte ImprimeReportados(const DatosMovimiento &d)
{
    return entregas(d, true);
}

SolicitudReporte ImprimeNoReportados(const DatosMovimiento &d)
{
    return entregas(d, false);
}

// The builder compares Fecha_Reporte with these dates as given, hence the move to day 1: starting
// at 15 January would lose rows stored under 1 January. The formula needs neither range nor
// institution, because the operator's rows have just been rebuilt for this scope.
SolicitudReporte CartaPeriodo(const Database &db, const DatosMovimiento &d)
{
    const QDate desde(d.desde.year(), d.desde.month(), 1);
    const QDate hasta(d.hasta.year(), d.hasta.month(), 1);
    ConstruirCartaControl(db, d.operador, AlcanceCarta::periodo(desde, hasta, d.codInstitucion));
    return {kCartaFacturacion, kTituloCartaFacturacion,
            QStringLiteral("{Rpt_RipsControl.Cod_Usuario} = ") + LiteralFormula(d.operador)};
}

bool ImprimirMovimiento(reporte::ControlReportes &control, const DatosMovimiento &d)
{
    SolicitudReporte carta;
    if (!cartaConstruida(control, [&] { return CartaPeriodo(control.db(), d); }, carta))
        return false;
    cargar(control, 1, ImprimeReportados(d), d.nombreEntidad);
    control.setTextoBoton(0, QStringLiteral("Reportados"));
    // The letter follows the delivery reports: slot 2 in mode 999, slot 3 in any other.
    int ranura = 2;
    if (d.modo != 999) {
        cargar(control, 2, ImprimeNoReportados(d), d.nombreEntidad);
        control.setTextoBoton(1, QStringLiteral("No Reportados"));
        ranura = 3;
    }
    control.setTextoBoton(ranura - 1, QStringLiteral("Control Factura"));
    cargar(control, ranura, carta, d.nombreEntidad);
    return true;
}

// --- Load certificate

SolicitudReporte ImprimeCarta(const DatosCertificadoCargue &d)
{
    SolicitudReporte s{QStringLiteral("CartaRips.rpt"), QStringLiteral("Carta de Certificación de Cargue de RIPS"), {}};
    // The columns are compared separately, so no remission key has to be resolved; without an
    // institution the formula stays empty.
    if (!d.codInstitucion.isEmpty())
        s.seleccion = QStringLiteral("{Rips_Remision.Cod_Ips} = ") + LiteralFormula(d.codInstitucion) +
                      QStringLiteral(" And {Rips_Remision.Cod_Remision} = ") + LiteralFormula(d.codRemision) + u' ';
    return s;
}

// With no remission on show, code 050010123401 and remission 000045 give the key
// 050010123401000045; the code is not resolved to a main site as in ClaveTablasControl.
SolicitudReporte ImprimeCertificadoCargue(const DatosCertificadoCargue &d)
{
    SolicitudReporte s{QStringLiteral("Certificado_Pago_Parcial.rpt"), QStringLiteral(" Certificación de Cargue de RIPS"),
                       {}};
    if (d.codInstitucion.isEmpty())
        return s;
    // The load stores the invoices under the reception's key without the
    // pre-validation's "V"; before a remission is shown, the code and the
    // remission code stand for it.
    const QString clave = d.remision.isEmpty() ? d.codInstitucion + d.codRemision : ClaveSinPrevalidacion(d.remision);
    s.seleccion = QStringLiteral("{Rips_Servicios_Facturados.Remision} = ") + LiteralFormula(clave) + u' ';
    return s;
}

// Both requests are plain formula text that needs no database, so there is no guarded call and no
// result to return.
void ImprimirCertificadoCargue(reporte::ControlReportes &control, const DatosCertificadoCargue &d)
{
    cargar(control, 1, ImprimeCarta(d), d.nombreEntidad, d.nombreOperador);
    control.setTextoBoton(0, QStringLiteral("Carta"));
    control.setTextoBoton(1, QStringLiteral("Certificado"));
    cargar(control, 2, ImprimeCertificadoCargue(d), d.nombreEntidad, d.nombreOperador);
}

} // namespace norvane
