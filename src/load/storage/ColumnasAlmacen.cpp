#include "load/storage/ColumnasAlmacen.h"

#include <array>

namespace norvane {

// The blank at the end belongs to the text, and this message and the next differ in their
// capitals, so a case-sensitive comparison with one does not match the other.
const QString kMsgCamposExcede = QStringLiteral("Número de campos excede el esperado ");
const QString kMsgCamposExcedeAT = QStringLiteral("Número de Campos Excede el Esperado ");

namespace {

// k counts the fields from 1, in the order of the layout, not of the table: 0 is what ColumnaMapa
// leaves in columns that read no field. Without f the field goes in as text.
constexpr ColumnaMapa F(const char *c, int k, Forma f = Forma::Texto)
{
    return {c, Fuente::Campo, k, f};
}
// The 0 and Forma::Texto only fill the places before `constante`, because the braces assign the
// members in order. By the rule of `constante`, "0" is stored as a number and "IM" as a text.
constexpr ColumnaMapa K(const char *c, const char *v)
{
    return {c, Fuente::Constante, 0, Forma::Texto, v};
}
// Names a column the layout has no value for. It stays in the list, so that both layouts of a
// shared table keep the same columns in the same order.
constexpr ColumnaMapa N(const char *c)
{
    return {c, Fuente::Nulo};
}
// For sources that need nothing beyond their kind. Fuente::Campo needs a field number and
// Fuente::Constante a text, so those go through F and K: here they would be left with field 0 or a
// null text.
constexpr ColumnaMapa S(const char *c, Fuente f)
{
    return {c, f};
}

// The columns from here to kEas are shared by many maps, so a change to one of them changes each
// table whose list names it.
constexpr ColumnaMapa kRemision = S("Remision", Fuente::Remision);
constexpr ColumnaMapa kSistema = S("Fecha_Sistema", Fuente::FechaSistema);
constexpr ColumnaMapa kOperador = S("Cod_Usuario", Fuente::Operador);
constexpr ColumnaMapa kAceptado = K("Aceptado", "0");
constexpr ColumnaMapa kTipoRips = S("Tipo_RIPS", Fuente::TipoRips);
// Takes the date of the load, not a field of the line. The provider invoices do not use it: kAF
// reads its own Fecha_Factura from field 6.
constexpr ColumnaMapa kFechaFactura = S("Fecha_Factura", Fuente::FechaFactura);
// Seven tables receive rows from both layouts, and this mark is what tells them apart afterwards:
// "I" in the provider maps, "A" in the administrator ones.
constexpr ColumnaMapa kIps = K("Origen_Rips", "I");
constexpr ColumnaMapa kEas = K("Origen_Rips", "A");

constexpr Forma T = Forma::Texto;
// Drops the hyphens and outer blanks, so "52-123 " is stored as "52123".
constexpr Forma D = Forma::Documento;
// An empty field becomes 0, not NULL, and a minus sign is lost: "-5" gives 5.
constexpr Forma Nm = Forma::Numero;
// Puts back leading zeros, so "8902" becomes "008902"; a code with letters is no number and stays
// as it came.
constexpr Forma C6 = Forma::SeisDigitos;
// "90" becomes "0090", while a code such as "A09" is left alone.
constexpr Forma C4 = Forma::CuatroDigitos;
constexpr Forma Fe = Forma::Fecha;
constexpr Forma Ho = Forma::Hora;

// --- invoices, administrator totals, grouped descriptions

constexpr std::array kAF{
    kRemision, kIps, F("Cod_IPS", 1), F("Nombre_IPS", 2), F("Tipo_Identificacion", 3),
    // Kept as text: a number would lose leading zeros and letters.
    F("Num_Identificacion", 4), F("Num_Factura", 5), F("Fecha_Factura", 6, Fe), F("Fecha_Inicio", 7, Fe),
    F("Fecha_Final", 8, Fe), F("Cod_EAS", 9), F("Nombre_EAS", 10), F("Num_Contrato", 11),
    F("Plan_Beneficios", 12), F("Num_Poliza", 13), F("Copago", 14, Nm), F("Comision", 15, Nm),
    F("Descuentos", 16, Nm), F("Neto_Pagar_Contratante", 17, Nm), kSistema, kOperador, kAceptado,
    K("Reservado_AF", "0"), kTipoRips, S("Copia_Reemplazada", Fuente::MarcaCopia)};

// Rips_Totales takes only the administrator layout, so the list has no Origen_Rips. The fields run
// from 1 to 17 in column order, and an empty total is stored as 0.
constexpr std::array kAFEAS{
    kRemision, F("Cod_EAS", 1), F("Ano", 2, Nm), F("Mes", 3, Nm), F("Total_Consultas", 4, Nm),
    F("Total_Proc_Diagnosticos", 5, Nm), F("Total_Proc_Quirurgicos", 6, Nm),
    F("Total_Proc_No_Quirurgicos", 7, Nm), F("Total_PyP", 8, Nm), F("Total_Estancia", 9, Nm),
    F("Total_Honorarios", 10, Nm), F("Total_Derechos_Salas", 11, Nm), F("Total_Materiales", 12, Nm),
    F("Total_Banco_Sangre", 13, Nm), F("Total_Protesis_Ortesis", 14, Nm), F("Total_Medicamentos_POS", 15, Nm),
    F("Total_Medicamentos_No_POS", 16, Nm), F("Total_Traslado", 17, Nm), kSistema, kOperador, kAceptado,
    kTipoRips};

// Field 1 is the invoice, with no user document in the layout. There is no administrator
// counterpart, so a look-up for that layout finds no map.
constexpr std::array kAD{
    kRemision, kIps, F("Num_Factura", 1), F("Cod_IPS", 2), F("Cod_Concepto", 3), F("Cantidad", 4, Nm),
    F("Valor_Unitario", 5, Nm), F("Valor_Total_Concepto", 6, Nm), kSistema, kOperador, kAceptado, kTipoRips,
    kFechaFactura, S("Verificacion", Fuente::Verificacion)};

// --- users

constexpr std::array kUS{
    kRemision, kIps, F("Tipo_Documento", 1), F("Num_Documento", 2, D), F("Cod_EAS", 3),
    F("Tipo_Usuario", 4, Nm), F("Primer_Apellido", 5), F("Segundo_Apellido", 6), F("Primer_Nombre", 7),
    F("Segundo_Nombre", 8), F("Edad", 9, Nm), F("Tipo_Edad", 10, Nm), F("Sexo", 11), F("Cod_Departamento", 12),
    F("Cod_Municipio", 13), F("Zona", 14), K("Tipo_Afiliado", "0"), N("Cod_Ocupacion"), kSistema, kOperador,
    kAceptado, kTipoRips, kFechaFactura};

// The same columns as kUS, but the entity code comes first and moves the document to fields 2 and
// 3. The layout carries no names, hence the NULLs. An empty Tipo_Afiliado becomes NULL and any
// other text that is no number is refused, while an empty Cod_Ocupacion becomes "0". Tipo_Usuario
// goes in as text here, where kUS reads a number.
constexpr std::array kUSEAS{
    kRemision, kEas, F("Tipo_Documento", 2), F("Num_Documento", 3, D), F("Cod_EAS", 1), F("Tipo_Usuario", 4),
    N("Primer_Apellido"), N("Segundo_Apellido"), N("Primer_Nombre"), N("Segundo_Nombre"), F("Edad", 7, Nm),
    F("Tipo_Edad", 8, Nm), F("Sexo", 9), F("Cod_Departamento", 10), F("Cod_Municipio", 11), F("Zona", 12),
    F("Tipo_Afiliado", 5, Forma::EnteroONulo), F("Cod_Ocupacion", 6, Forma::TextoOCero), kSistema, kOperador,
    kAceptado, kTipoRips, kFechaFactura};

// --- consultations and procedures

constexpr std::array kAC{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3),
    F("Num_Documento", 4), F("Fecha_Consulta", 5, Fe), F("Num_Autorizacion", 6), F("Cod_Consulta", 7, C6),
    F("Finalidad_Consulta", 8, Nm), F("Causa_Externa", 9, Nm), F("Cod_Dx_Principal", 10, C4),
    F("Cod_Dx_Relacionado1", 11, C4), F("Cod_Dx_Relacionado2", 12, C4), F("Cod_Dx_Relacionado3", 13, C4),
    F("Tipo_Dx_Principal", 14, Nm), F("Valor_Consulta", 15, Nm), F("Valor_Copago", 16, Nm),
    F("Neto_Pagar", 17, Nm), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// The entity code in field 1 pushes the document and the date one place on from kAC, and the
// absence of an authorisation number takes that place back: from field 7 both layouts agree. The
// document loses its hyphens here, but not in kAC.
constexpr std::array kACEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento", 4),
    F("Num_Documento", 5, D), F("Fecha_Consulta", 6, Fe), N("Num_Autorizacion"), F("Cod_Consulta", 7, C6),
    F("Finalidad_Consulta", 8, Nm), F("Causa_Externa", 9, Nm), F("Cod_Dx_Principal", 10, C4),
    F("Cod_Dx_Relacionado1", 11, C4), F("Cod_Dx_Relacionado2", 12, C4), F("Cod_Dx_Relacionado3", 13, C4),
    F("Tipo_Dx_Principal", 14, Nm), F("Valor_Consulta", 15, Nm), F("Valor_Copago", 16, Nm),
    F("Neto_Pagar", 17, Nm), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// Marca_Origen_AP and Reservado_AP come from no field. They sit between Tipo_RIPS and
// Fecha_Factura because the list follows the order of the table.
constexpr std::array kAP{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3),
    F("Num_Documento", 4), F("Fecha_Procedimiento", 5, Fe), F("Num_Autorizacion", 6),
    F("Cod_Procedimiento", 7, C6), F("Ambito_Realizacion", 8, Nm), F("Finalidad_Procedimiento", 9, Nm),
    F("Personal_Atiende", 10, Nm), F("Cod_Dx_Principal", 11, C4), F("Cod_Dx_Relacionado", 12, C4),
    F("Complicacion", 13, C4), F("Forma_Realiza_AQ", 14, Nm), F("Valor_Procedimiento", 15, Nm), kSistema,
    kOperador, kAceptado, kTipoRips, K("Marca_Origen_AP", "IM"), N("Reservado_AP"), kFechaFactura};

// This layout has no field for Forma_Realiza_AQ, so the value of the procedure is field 14 here
// and field 15 in kAP. Reading 15 would go past the end of the layout.
constexpr std::array kAPEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento", 4),
    F("Num_Documento", 5, D), F("Fecha_Procedimiento", 6, Fe), N("Num_Autorizacion"),
    F("Cod_Procedimiento", 7, C6), F("Ambito_Realizacion", 8, Nm), F("Finalidad_Procedimiento", 9, Nm),
    F("Personal_Atiende", 10, Nm), F("Cod_Dx_Principal", 11, C4), F("Cod_Dx_Relacionado", 12, C4),
    F("Complicacion", 13, C4), N("Forma_Realiza_AQ"), F("Valor_Procedimiento", 14, Nm), kSistema, kOperador,
    kAceptado, kTipoRips, K("Marca_Origen_AP", "IM"), N("Reservado_AP"), kFechaFactura};

// --- emergencies and hospitalisations

constexpr std::array kAU{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3),
    F("Num_Documento", 4), F("Fecha_Ingreso", 5, Fe), F("Hora_Ingreso", 6, Ho), F("Num_Autorizacion", 7),
    F("Causa_Externa", 8, Nm), F("Cod_Dx_Salida", 9, C4), F("Cod_Dx_Relacionado_S1", 10, C4),
    F("Cod_Dx_Relacionado_S2", 11, C4), F("Cod_Dx_Relacionado_S3", 12, C4), F("Destino_Salida", 13, Nm),
    F("Estado_Salida", 14, Nm), F("Causa_Muerte_U", 15, C4), F("Fecha_Salida_Obs", 16, Fe),
    F("Hora_Salida_Obs", 17, Ho), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// Neither hour nor an authorisation number comes in this layout, so Causa_Externa is field 7
// instead of 8 and the fields after it also come one earlier than in kAU. Causa_Externa keeps its
// sign: "-5" is stored as -5, where kAU would store 5.
constexpr std::array kAUEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento", 4),
    F("Num_Documento", 5, D), F("Fecha_Ingreso", 6, Fe), N("Hora_Ingreso"), N("Num_Autorizacion"),
    F("Causa_Externa", 7, Forma::NumeroConSigno), F("Cod_Dx_Salida", 8, C4), F("Cod_Dx_Relacionado_S1", 9, C4),
    F("Cod_Dx_Relacionado_S2", 10, C4), F("Cod_Dx_Relacionado_S3", 11, C4), F("Destino_Salida", 12, Nm),
    F("Estado_Salida", 13, Nm), F("Causa_Muerte_U", 14, C4), F("Fecha_Salida_Obs", 15, Fe),
    N("Hora_Salida_Obs"), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// Empty dates and hours are stored as NULL, so a stay without them is told apart from one with a
// value; the number columns have no such difference, since empty and "0" both give 0.
constexpr std::array kAH{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3),
    F("Num_Documento", 4), F("Via_Ingreso", 5, Nm), F("Fecha_Ingreso", 6, Fe), F("Hora_Ingreso", 7, Ho),
    F("Num_Autorizacion", 8), F("Causa_Externa", 9, Nm), F("Cod_Dx_Ppal_In", 10, C4),
    F("Cod_Dx_Ppal_Egreso", 11, C4), F("Cod_Dx_Relacionado_E1", 12, C4), F("Cod_Dx_Relacionado_E2", 13, C4),
    F("Cod_Dx_Relacionado_E3", 14, C4), F("Cod_Dx_Complicacion", 15, C4), F("Estado_Salida", 16, Nm),
    F("Cod_Dx_Causa_Muerte_U", 17, C4), F("Fecha_Egreso", 18, Fe), F("Hora_Egreso", 19, Ho), kSistema,
    kOperador, kAceptado, kTipoRips, kFechaFactura};

// Both hospitalisation layouts have 19 fields: this one gains the entity code and loses the
// authorisation number. Fields 5 to 7 of kAH are therefore 6 to 8 here, and from Causa_Externa,
// field 9, the numbers coincide.
constexpr std::array kAHEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento", 4),
    F("Num_Documento", 5, D), F("Via_Ingreso", 6, Nm), F("Fecha_Ingreso", 7, Fe), F("Hora_Ingreso", 8, Ho),
    N("Num_Autorizacion"), F("Causa_Externa", 9, Nm), F("Cod_Dx_Ppal_In", 10, C4),
    F("Cod_Dx_Ppal_Egreso", 11, C4), F("Cod_Dx_Relacionado_E1", 12, C4), F("Cod_Dx_Relacionado_E2", 13, C4),
    F("Cod_Dx_Relacionado_E3", 14, C4), F("Cod_Dx_Complicacion", 15, C4), F("Estado_Salida", 16, Nm),
    F("Cod_Dx_Causa_Muerte_U", 17, C4), F("Fecha_Egreso", 18, Fe), F("Hora_Egreso", 19, Ho), kSistema,
    kOperador, kAceptado, kTipoRips, kFechaFactura};

// --- new-borns, medicines, other services

constexpr std::array kAN{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento_Madre", 3),
    F("Num_Documento_Madre", 4), F("Fecha_Nacimiento", 5, Fe), F("Hora_Nacimiento", 6, Ho),
    F("Edad_Gestacional", 7, Nm), F("Control_Prenatal", 8, Nm), F("Sexo", 9), F("Peso", 10, Nm),
    F("Cod_Dx_RN", 11, C4), F("Cod_Dx_Causa_Muerte", 12, C4), F("Fecha_Muerte_RN", 13, Fe),
    F("Hora_Muerte_RN", 14, Ho), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// Neither layout of this file has an authorisation number to make up for the added entity code, so
// from the document on each field is one higher than in kAN: Hora_Muerte_RN goes from 14 to 15.
constexpr std::array kANEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento_Madre", 4),
    F("Num_Documento_Madre", 5, D), F("Fecha_Nacimiento", 6, Fe), F("Hora_Nacimiento", 7, Ho),
    F("Edad_Gestacional", 8, Nm), F("Control_Prenatal", 9, Nm), F("Sexo", 10), F("Peso", 11, Nm),
    F("Cod_Dx_RN", 12, C4), F("Cod_Dx_Causa_Muerte", 13, C4), F("Fecha_Muerte_RN", 14, Fe),
    F("Hora_Muerte_RN", 15, Ho), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// Field 6 holds the medicine code the check left (CodMedicamento).
constexpr std::array kAM{
    kRemision, kIps, N("Cod_EAS"), F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3),
    F("Num_Documento", 4), N("Edad"), N("Tipo_Edad"), F("Num_Autorizacion", 5), F("Cod_Medicamento", 6),
    F("Tipo_Medicamento", 7, Nm), F("Nombre_Generico", 8), F("Forma_Farmaceutica", 9),
    F("Concentracion_Med", 10), F("Unidad_Medida", 11), F("Num_Unidades", 12, Nm), F("Valor_Unitario", 13, Nm),
    F("Valor_Total", 14, Nm), kSistema, kOperador, kAceptado, kTipoRips, kFechaFactura};

// The medicine code is taken from the line itself, after its last comma, and not from the checked
// fields as in kAM. That is why the highest field read here is 15 while kMapas gives the layout
// 16: the last one is the code. The generic name (8) also comes before the type (9) in the line,
// the reverse of the column order.
constexpr std::array kAMEAS{
    kRemision, kEas, F("Cod_EAS", 1), F("Num_Factura", 3), F("Cod_IPS", 2), F("Tipo_Documento", 4),
    F("Num_Documento", 5, D), F("Edad", 6, Nm), F("Tipo_Edad", 7, Nm), N("Num_Autorizacion"),
    S("Cod_Medicamento", Fuente::TrasUltimaComa), F("Tipo_Medicamento", 9, Nm), F("Nombre_Generico", 8),
    F("Forma_Farmaceutica", 10), F("Concentracion_Med", 11), F("Unidad_Medida", 12), F("Num_Unidades", 13, Nm),
    F("Valor_Unitario", 14, Nm), F("Valor_Total", 15, Nm), kSistema, kOperador, kAceptado, kTipoRips,
    kFechaFactura};

// Cod_Servicio is plain text, without the zero padding that the consultation and procedure codes
// get.
constexpr std::array kAT{
    kRemision, kIps, F("Num_Factura", 1), F("Cod_IPS", 2), F("Tipo_Documento", 3), F("Num_Documento", 4),
    // Kept as text: a number would turn "AUT-77" into 0.
    F("Num_Autorizacion", 5), F("Tipo_Servicio", 6, Nm), F("Cod_Servicio", 7), F("Nombre_Servicio", 8),
    F("Cantidad", 9, Nm), F("Valor_Unitario", 10, Nm), F("Valor_Total", 11, Nm), kSistema, kOperador, kAceptado,
    kTipoRips, kFechaFactura};

using TA = TipoArchivo;
constexpr Estructura IPS = Estructura::IPS;
constexpr Estructura EAS = Estructura::EAS;

// The field count must agree with the column list. With 17, a provider consultation line may hold
// 18 fields and an administrator one 17. The first flag is false for invoices, totals and users,
// which a validate-only run does not merely count; the second is set for users alone. Each pair of
// type and layout appears once. AlmacenRegistros has 18 places for inserts, as many as there are
// maps here, so a map added to this list concerns that array too.
const std::array kMapas{
    MapaTabla{TA::AF, IPS, "Rips_Servicios_Facturados", 17, kAF, TA::AF, false},
    MapaTabla{TA::AF, EAS, "Rips_Totales", 17, kAFEAS, TA::AF, false},
    MapaTabla{TA::AD, IPS, "Rips_Descripcion_Agrupada", 6, kAD, TA::AD, true},
    MapaTabla{TA::US, IPS, "Rips_Usuario", 14, kUS, TA::US, false, true},
    MapaTabla{TA::US, EAS, "Rips_Usuario", 12, kUSEAS, TA::US, false, true},
    MapaTabla{TA::AC, IPS, "Rips_Consulta", 17, kAC, TA::AC, true},
    MapaTabla{TA::AC, EAS, "Rips_Consulta", 17, kACEAS, TA::AC, true},
    MapaTabla{TA::AP, IPS, "Rips_Procedimiento", 15, kAP, TA::AP, true},
    MapaTabla{TA::AP, EAS, "Rips_Procedimiento", 14, kAPEAS, TA::AP, true},
    MapaTabla{TA::AU, IPS, "Rips_Urgencia", 17, kAU, TA::AU, true},
    MapaTabla{TA::AU, EAS, "Rips_Urgencia", 15, kAUEAS, TA::AU, true},
    MapaTabla{TA::AH, IPS, "Rips_Hospitalizacion", 19, kAH, TA::AH, true},
    MapaTabla{TA::AH, EAS, "Rips_Hospitalizacion", 19, kAHEAS, TA::AH, true},
    MapaTabla{TA::AN, IPS, "Rips_Recien_Nacido", 14, kAN, TA::AN, true},
    MapaTabla{TA::AN, EAS, "Rips_Recien_Nacido", 15, kANEAS, TA::AN, true},
    MapaTabla{TA::AM, IPS, "Rips_Medicamentos", 14, kAM, TA::AM, true},
    MapaTabla{TA::AM, EAS, "Rips_Medicamentos", 16, kAMEAS, TA::AM, true},
    MapaTabla{TA::AT, IPS, "Rips_Otros_Servicios", 11, kAT, TA::AT, true},
};

} // namespace

// Chosen by file type alone, whatever the layout. The reference is to a string of the namespace,
// so it outlives the map.
const QString &MapaTabla::mensajeFallo() const
{
    return tipo == TipoArchivo::AT ? kMsgCamposExcedeAT : kMsgCamposExcede;
}

// The pointer leads into kMapas and not to a copy, so it can be kept, as a row waiting for its
// batch does.
const MapaTabla *mapaTabla(TipoArchivo tipo, Estructura estructura)
{
    // The loop variable has to be a reference: with a copy, the address returned would be that of
    // a local. No pair is repeated, so the order of the maps does not affect the result.
    for (const MapaTabla &m : kMapas)
        if (m.tipo == tipo && m.estructura == estructura)
            return &m;
    // Reached for (AT, EAS), for example, so the caller has to test the result before using it.
    return nullptr;
}

// Gives a view of the list itself, in its order, without copying it.
std::span<const MapaTabla> todosLosMapas()
{
    return kMapas;
}

} // namespace norvane
