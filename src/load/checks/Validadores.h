#pragma once

#include "load/checks/TiposRips.h"
#include "load/checks/Veredicto.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace norvane {

class LoadContext;
struct TablasCodigo;

// The field validators of the load, with the arguments and messages of the
// original. Each takes the field's trimmed text and answers a Veredicto:
// the empty text or one message, and whether the value counts as empty.
// Code tables are asked in memory (ctx.codigos); the cross-checks against
// stored rows go through ctx.almacen() and throw DbError when the database
// fails. A validator that rewrites its value (ValidaNumId, ValidaPrestador,
// ValidaMedicamento) hands the new value back through its last argument.
//
// The table adapters of these functions are in ReglasValidadores.h.

// --- generic validators

// Length, then required, then numeric, then range. The message always
// writes the lower bound as 1.
Veredicto ValidaRango(QStringView campo, bool requerido, int minimo, int maximo, QStringView columna, int maxLong);
// A number of limited length; no range.
Veredicto ValidaNumerico(QStringView campo, bool requerido, QStringView columna, int maxLong);
// A free text, required except the insurer's name for user types 4 and 9.
Veredicto ValidaTexto(QStringView campo, int longitud, QStringView columna, int tipoUS);
// At most 15 characters; empty passes and counts as empty.
Veredicto ValidaAutorizacion(QStringView campo);

// --- person and place

Veredicto ValidaDocumento(const LoadContext &ctx, QStringView campo, TipoArchivo archivo);
// Cleans "-" from a number of up to 15 characters (limpio receives it);
// with cruce, the person must be a stored user of the remission.
Veredicto ValidaNumId(LoadContext &ctx, QStringView campo, QStringView tipoDocumento, QStringView remision, bool cruce,
                      QString *limpio);
Veredicto ValidaCodEAS(const LoadContext &ctx, QStringView campo);
QString ValidaEdadRango(QStringView unidad, int edad);
// The identification type against the age (the unit already valid).
QString ValidaDocumentoEdad(const LoadContext &ctx, QStringView tipoDocumento, QStringView numDocumento, int edad,
                            QStringView unidad);
Veredicto ValidaTipoSexo(QStringView campo, bool requerido);
Veredicto ValidaDepto(QStringView campo);
Veredicto ValidaMpio(const LoadContext &ctx, QStringView campo, QStringView departamento);
Veredicto ValidaZona(QStringView campo);

// --- provider code: translated through the set's MatrizCodIps (almacenado
// receives the stored code, empty when the code is not registered).
Veredicto ValidaPrestador(const LoadContext &ctx, QStringView campo, bool identicoControl, QString *almacenado);

// --- procedure, service, cause and purpose codes

bool ValidaCups(const TablasCodigo &t, QStringView campo);
bool ValidaSoat(const TablasCodigo &t, QStringView campo);
bool ValidaMapipos(const TablasCodigo &t, QStringView campo);
bool ValidaIss(const TablasCodigo &t, QStringView campo);
Veredicto ValidaProcActInt(const LoadContext &ctx, QStringView campo, bool requerido, QStringView columna);
Veredicto ValidaGrupoQuirurgico(const LoadContext &ctx, QStringView campo, QStringView codProcedimiento);
// The external cause and the consultation purpose select a member of their
// code set by position: a value passes when it lies between 1 and the
// number of codes loaded.
Veredicto ValidaCausaExterna(const LoadContext &ctx, QStringView campo);
Veredicto ValidaFinConsulta(const LoadContext &ctx, QStringView campo);

// --- diagnosis: cie9 selects DiagnosticoCIE9 ("CIE9A"), otherwise
// Diagnostico ("CIE10"); the person is read from the stored users.
Veredicto ValidaDiagnostico(LoadContext &ctx, QStringView codigo, QStringView numDocumento, QStringView tipoDocumento,
                            QStringView remision, bool requerido, QStringView columna, bool cie9);

// --- medicine: an old code of an invoice that starts before 30/06/2004
// (or is not stored) is translated (traducido receives the new code).
Veredicto ValidaMedicamento(LoadContext &ctx, QStringView codigo, QStringView codIps, QStringView factura,
                            bool requerido, QString *traducido);

// --- dates, times and amounts ("today" is hoy, the server date)

Veredicto ValidaFechaFactura(const QDate &hoy, QStringView campo);
Veredicto ValidaFechaInicioFactura(const QDate &hoy, QStringView campo);
Veredicto ValidaFechaFinFactura(const QDate &hoy, QStringView campo, QStringView fechaInicio);
// clase: u'H', u'U' (entry and exit), u'N' (birth and death) or 0.
Veredicto ValidaFecha(const QDate &hoy, char16_t clase, QStringView campo, bool requerido, QStringView columna,
                      QStringView fechaInicio);
Veredicto ValidaHora(char16_t clase, QStringView campo, bool requerido, QStringView columna, QStringView fechaInicio,
                     QStringView fechaSalida, QStringView horaIngreso);
Veredicto ValidaValorFactura(QStringView campo, QStringView columna, bool requerido);

// --- invoices

Veredicto ValidaNumFactura(LoadContext &ctx, QStringView factura, QStringView codIps, bool cruce,
                           QStringView remision = {});
// Contracted loads only: the stored rows of the invoice that tell against
// the record; numeral 1 consultations ... 7 new-borns.
QString ValidaFactura(LoadContext &ctx, QStringView codIps, QStringView factura, QStringView tipoDocumento,
                      QStringView numDocumento, QStringView fecha, int numeral);

} // namespace norvane
