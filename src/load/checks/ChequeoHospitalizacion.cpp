// The hospitalisation file (AH): one hospital stay per line. The fields of
// one stay are judged together: discharge after entry, a same-day discharge
// not before the entry time, a cause of death only for a patient who died.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using namespace detalle;

// A date or time of the stay, required; kind 'H' ties the discharge to the
// entry date (ingreso), discharge date (salida) and entry time (hora).
constexpr ReglaCampo momento(int posicion, const char *columna, Validador validar, char16_t clase,
                             QStringView etiqueta, int ingreso = 0, int salida = 0, int hora = 0)
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = validar,
            .args = {.requerido = true,
                     .etiqueta = etiqueta,
                     .clase = clase,
                     .campoFecha = ingreso,
                     .campoFechaSalida = salida,
                     .campoHora = hora}};
}

// The cause of death, decided by the state at discharge of field estado.
constexpr ReglaCampo causaMuerte(int posicion, Validador validar, QStringView etiqueta, PersonaDx p,
                                 int estado)
{
    ReglaCampo c = diagnostico(posicion, "Cod_Dx_Causa_Muerte_U", false, etiqueta, p);
    c.validar = validar;
    c.args.campoCondicion = estado;
    return c;
}

constexpr PersonaDx kPacienteIps{3, 4, 6};
constexpr PersonaDx kPacienteEas{4, 5, 7};

// Provider layout: 19 fields (a consolidated set adds the remission).
const ReglaCampo kAhIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AH),
    numDocumento(4),
    rango(5, "Via_Ingreso", true, 4, u"Via de Ingreso"),
    // Contracted loads: the invoice must not carry another patient's stay.
    contratado(fechaServicio(6, "Fecha_Ingreso", u"Fecha Ingreso"), 6),
    momento(7, "Hora_Ingreso", regla::hora, 0, u"Hora Ingreso"),
    {.posicion = 8, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    diagnostico(10, "Cod_Dx_Ppal_In", true, u"Ppal Ingreso", kPacienteIps),
    diagnostico(11, "Cod_Dx_Ppal_Egreso", true, u"Ppal Egreso", kPacienteIps),
    diagnostico(12, "Cod_Dx_Relacionado_E1", false, u"Relacionado 1", kPacienteIps),
    diagnostico(13, "Cod_Dx_Relacionado_E2", false, u"Relacionado 2", kPacienteIps),
    diagnostico(14, "Cod_Dx_Relacionado_E3", false, u"Relacionado 3", kPacienteIps),
    diagnostico(15, "Cod_Dx_Complicacion", false, u"de Complicación", kPacienteIps),
    rango(16, "Estado_Salida", true, 2, u"Estado Salida"),
    causaMuerte(17, regla::causaMuerteSiFallecio, u"causa de muerte", kPacienteIps, 16),
    momento(18, "Fecha_Egreso", regla::fecha, u'H', u"Fecha Salida", 6),
    momento(19, "Hora_Egreso", regla::hora, u'H', u"Hora Salida", 6, 18, 7),
};

// Administrator layout: 19 fields; no authorisation, the administrator first.
const ReglaCampo kAhEas[] = {
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AH),
    numDocumento(5),
    rango(6, "Via_Ingreso", true, 4, u"Via de Ingreso"),
    fechaServicio(7, "Fecha_Ingreso", u"Fecha Ingreso"),
    momento(8, "Hora_Ingreso", regla::hora, u'H', u"Hora Ingreso"),
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    diagnostico(10, "Cod_Dx_Ppal_In", true, u"Ppal Ingreso", kPacienteEas),
    diagnostico(11, "Cod_Dx_Ppal_Egreso", true, u"Ppal Egreso", kPacienteEas),
    diagnostico(12, "Cod_Dx_Relacionado_E1", false, u"Relacionado 1", kPacienteEas),
    diagnostico(13, "Cod_Dx_Relacionado_E2", false, u"Relacionado 2", kPacienteEas),
    diagnostico(14, "Cod_Dx_Relacionado_E3", false, u"Relacionado 3", kPacienteEas),
    diagnostico(15, "Cod_Dx_Complicacion", false, u"de Complicación", kPacienteEas),
    rango(16, "Estado_Salida", true, 2, u"Estado Salida"),
    causaMuerte(17, regla::causaMuerte, u"Causa Muerte", kPacienteEas, 16),
    momento(18, "Fecha_Egreso", regla::fecha, u'H', u"Fecha Salida", 7),
    momento(19, "Hora_Egreso", regla::hora, u'H', u"Hora Salida", 7, 18, 8),
};

} // namespace

const TablaCampos kCheckRipsAH{TipoArchivo::AH, Estructura::IPS, 19, kAhIps};
const TablaCampos kCheckRipsAHEAS{TipoArchivo::AH, Estructura::EAS, 19, kAhEas};

} // namespace norvane
