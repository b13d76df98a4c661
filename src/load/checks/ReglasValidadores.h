#pragma once

#include "load/checks/ReglaCampo.h"

// The validators as field tables name them: each reads the field being
// judged (r.valor()) and the arguments listed beside it, calls the
// validator of Validadores.h and, where the validator rewrites its value,
// rewrites the field. Remission arguments are the record's remission
// (r.remision()).
namespace norvane::regla {

// An empty value counts as empty; nothing else is judged.
Veredicto soloVacio(RegistroEnCurso &r, const ArgumentosRegla &a);

// ValidaRango: requerido, minimo, maximo, etiqueta, longitud.
Veredicto rango(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaNumerico: requerido, etiqueta, longitud.
Veredicto numerico(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaTexto: longitud, etiqueta, tipoUS.
Veredicto texto(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaAutorizacion.
Veredicto autorizacion(RegistroEnCurso &r, const ArgumentosRegla &a);

// ValidaDocumento: archivo.
Veredicto documento(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaNumId: campoTipoDoc, cruce; the field is cleaned of "-".
Veredicto numId(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaCodEAS.
Veredicto codEAS(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaTipoSexo: requerido.
Veredicto tipoSexo(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaDepto.
Veredicto depto(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaMpio: campoDepartamento.
Veredicto mpio(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaZona.
Veredicto zona(RegistroEnCurso &r, const ArgumentosRegla &a);

// ValidaPrestador: cruce (IdenticoControl); the field becomes the stored
// provider code.
Veredicto prestador(RegistroEnCurso &r, const ArgumentosRegla &a);
// The provider-layout detail files: ValidaPrestador (cruce as above), and,
// only when it passed, ValidaNumFactura of the invoice at campoFactura
// against the stored invoices of that provider. Sets the mark (the invoice
// joins the key) when the provider passed.
Veredicto prestadorYFactura(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaNumFactura: campoPrestador, cruce.
Veredicto numFactura(RegistroEnCurso &r, const ArgumentosRegla &a);

// ValidaProcActInt: requerido, etiqueta.
Veredicto procActInt(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaGrupoQuirurgico: campoCodigo (the procedure code).
Veredicto grupoQuirurgico(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaCausaExterna.
Veredicto causaExterna(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaFinConsulta.
Veredicto finConsulta(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaDiagnostico: requerido, etiqueta, campoTipoDoc, campoNumDoc, and
// campoFecha, the service date whose year picks the coding.
Veredicto diagnostico(RegistroEnCurso &r, const ArgumentosRegla &a);
// The cause of death: ValidaDiagnostico as above, required exactly when the
// state at discharge (campoCondicion) is "2", optional otherwise.
Veredicto causaMuerte(RegistroEnCurso &r, const ArgumentosRegla &a);
// The same, judged only when that state is "2" (and then required); with
// any other state the field has no rule at all.
Veredicto causaMuerteSiFallecio(RegistroEnCurso &r, const ArgumentosRegla &a);

// ValidaFechaFactura, ValidaFechaInicioFactura; ValidaFechaFinFactura with
// the start date at campoFecha.
Veredicto fechaFactura(RegistroEnCurso &r, const ArgumentosRegla &a);
Veredicto fechaInicioFactura(RegistroEnCurso &r, const ArgumentosRegla &a);
Veredicto fechaFinFactura(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaFecha: clase, requerido, etiqueta, campoFecha (start date; 0 none).
Veredicto fecha(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaHora: clase, requerido, etiqueta; campoFecha, campoFechaSalida and
// campoHora for the cross-check (0 none).
Veredicto hora(RegistroEnCurso &r, const ArgumentosRegla &a);
// ValidaValorFactura: etiqueta, requerido.
Veredicto valorFactura(RegistroEnCurso &r, const ArgumentosRegla &a);

} // namespace norvane::regla
