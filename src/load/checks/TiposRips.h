#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace norvane {

// A RIPS file type. The other-services file is "AT" everywhere the program
// shows or stores its code; only the original method and grid names call it
// AO.
enum class TipoArchivo : quint8 { CT, AF, US, AD, AC, AP, AU, AH, AN, AM, AT };
inline constexpr int kNumTiposArchivo = 11;

// The record layout of a set: provider (IPS) or administrator (EAS). A
// consolidated set is a provider set whose remission key starts with
// "9999999999"; every record then carries its remission as an extra last
// field.
enum class Estructura : quint8 { IPS, EAS };

inline constexpr QStringView kCodigoConsolidado = u"9999999999";

// "AF", "US", ... "AT", "CT".
QString codigoTipo(TipoArchivo t);
// Exact, case-sensitive: "ac" is no file type.
std::optional<TipoArchivo> tipoDesdeCodigo(QStringView codigo);

// Report code of the rejection rows (Cod_Reporte of Rpt_Rechazos): 2103160
// for the control file, 2103165 to 2103209 for the data files.
int codigoReporte(TipoArchivo t);

// Title of the file's section in the text rejection report ("Usuarios",
// "Servicios Facturados", ...); empty for the control file.
QString tituloArchivo(TipoArchivo t);

// True when a remission key names a consolidated set.
bool esRemisionConsolidada(QStringView remision);

} // namespace norvane
