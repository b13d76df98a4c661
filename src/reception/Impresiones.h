#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace norvane {

class Database;

namespace reporte {
class ControlReportes;
}

// A report as the reception windows prepare it for the launcher: the
// template ("Reportes\" is added when it is loaded), its title and its
// record-selection formula.
struct SolicitudReporte
{
    QString archivo;
    QString titulo;
    QString seleccion;
};

// --- Reception prints (the reception window's print button)

struct DatosImpresionRecepcion
{
    QString codInstitucion;   // the selected institution; empty when none
    QString numeroGrilla;     // the first listed file's remission number
    QString numeroDigitado;   // the remission number of the window
    bool prevalidacion = false;
    QString operador;         // CodUsuarioActual
    QString nombreOperador;   // NombreUsuarioActual
    QString nombreEntidad;    // NombreEntidad
};

// Order and certificate select the remission under the key its registration
// wrote (ClaveRemision); the order always as a contract reception. No
// institution: an empty selection. Throws DbError.
SolicitudReporte ImprimeOrden(const Database &db, const DatosImpresionRecepcion &d);
SolicitudReporte ImprimeCertificado(const Database &db, const DatosImpresionRecepcion &d);

// The key of the reception's work tables: the institution (resolved as the
// remission key resolves it) followed by the remission number. Throws DbError.
QString ClaveTablasControl(const Database &db, const QString &codInstitucion, const QString &numero);

// The invoice-control letter of one remission: builds the operator's rows
// and selects them. Throws DbError.
SolicitudReporte CartaRemision(const Database &db, const QString &operador, const QString &clave);

// The print sequence: the order into slot 1 when conOrden (the caller asks
// for a contract reception), then the certificate and the letter into the
// next slots, each viewer button captioned ("Orden", "Certificado",
// "Control Factura"). False when the letter's rows could not be built (the
// error went to the control's avisos); the caller shows the viewer when true.
bool ImprimirRecepcion(reporte::ControlReportes &control, const DatosImpresionRecepcion &d, bool conOrden);

// --- Control of receptions per period (999 general RIPS, any other contracted)

struct DatosMovimiento
{
    int modo = 999;
    QDate desde, hasta;        // only month and year count
    QString codInstitucion;    // empty when none is selected
    QString operador;
    QString nombreEntidad;
};

SolicitudReporte ImprimeReportados(const DatosMovimiento &d);
SolicitudReporte ImprimeNoReportados(const DatosMovimiento &d);
// Builds the operator's letter rows for the range. Throws DbError.
SolicitudReporte CartaPeriodo(const Database &db, const DatosMovimiento &d);

// "Reportados", in mode 999 the only delivery report, else "No Reportados"
// too, then "Control Factura". False when the letter failed.
bool ImprimirMovimiento(reporte::ControlReportes &control, const DatosMovimiento &d);

// --- Load certificate

struct DatosCertificadoCargue
{
    QString codInstitucion;    // empty when none is selected
    QString codRemision;
    QString remision;          // the key of the remission on show
    QString nombreOperador;
    QString nombreEntidad;
};

SolicitudReporte ImprimeCarta(const DatosCertificadoCargue &d);
// The stored invoices of the remission, under the key its load stored them.
SolicitudReporte ImprimeCertificadoCargue(const DatosCertificadoCargue &d);

// "Carta" in slot 1, "Certificado" in slot 2.
void ImprimirCertificadoCargue(reporte::ControlReportes &control, const DatosCertificadoCargue &d);

} // namespace norvane
