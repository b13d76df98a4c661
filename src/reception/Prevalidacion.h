#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace norvane {

class Database;

// --- The submitted medium

// The remission number of a control file: the text between "CT" and the
// first "." of the file's name, letter case ignored ("CT000123.TXT",
// "ct000123.txt" -> "000123"); folders never count. Empty when the name
// does not start so.
QString NumeroRemisionControl(const QString &ruta);

// What the reception takes from the medium (TomaDatosRIPS): the remission
// number, the remission date of the control file's last entry (lines that
// are no control entry are passed over), the report period (first day of
// the month of field 7 of the invoices file's first line) and the invoices
// file's path. mensaje holds "Archivo De Facturas
// '<path>' No Encontrado" when that file is missing (the period is then
// invalid).
struct DatosMedio
{
    QString numeroRemision;
    QDate fechaRemision;
    QDate periodo;
    QString rutaFacturas;
    QString mensaje;
};
DatosMedio TomaDatosRIPS(const QString &rutaControl);

// --- Pre-validation

// LineInputIn: a control-file line with its provider code put in the form of
// the institution table: a stored code stays; a main-site code ("01") that an
// institution has as its previous code becomes that institution's code; a
// branch-site code takes the department, municipality and provider number of
// its main site and keeps its own site and the rest of the line; anything
// else stays as read. Throws DbError.
QString LineInputIn(const Database &db, const QString &linea);

// One row of the file grid: a data file the control file lists.
struct FilaArchivo
{
    QString codArchivo;    // field 3, e.g. AF000123
    QString codPrestador;  // field 1, as LineInputIn gives it
    QString fechaRemision; // field 2, as written
    QString registros;     // lines counted; empty when not read
    QString observaciones;
    QString declarados;    // field 4, as written
};

struct ResultadoPrevalidacion
{
    QList<FilaArchivo> filas;
    QString primeraFactura, ultimaFactura;
    double valorFacturado = 0, valorCopago = 0, valorNeto = 0;
};

// How a run reports its progress (may be left empty).
struct AvancePrevalidacion
{
    // The control file has been read: the file code of each row, in order
    // (empty for a line without one).
    std::function<void(const QStringList &codigos)> archivos;
    // The file a row stands for starts being read; declared records.
    std::function<void(int fila, qint64 declarados)> archivo;
    // Lines counted so far in it.
    std::function<void(qint64 registros)> registros;
};

// Pre-validates a submission against its control file for the chosen
// institution: one grid row per control line ("Línea de control sin campos"
// for a line without commas; for another line that is no control entry, the
// reason rechazoLineaControl gives, and no file looked for), each listed data file counted as the loads
// count it (found in the control file's folder, letter case ignored), the
// invoices' first and last numbers and sums ("." as decimal sign), and the
// lines of the data files copied into the reception's work tables under
// claveTablas, replacing its earlier rows, in one transaction. Throws
// DbError (the work tables keep their earlier rows then).
ResultadoPrevalidacion Prevalidar(const Database &db, const QString &rutaControl, const QString &codInstitucion,
                                  const QString &claveTablas, const AvancePrevalidacion &avance = {});

} // namespace norvane
