/*
 * Describes the result grids as data and turns stored values into cell text. The layouts are built
 * on the first call of disenoGrilla and the same table is handed out from then on, so the window
 * can ask for a layout as often as it likes. Column order is part of the contract, because
 * columnaFiltro finds the remission, invoice and institution by index. textoCelda does not consult
 * the layouts: its caller passes the format along with the value.
 */
#include "query/DisenoGrillas.h"

#include "common/LocaleColombia.h"
#include "db/Dialect.h"

#include <QTime>
#include <array>
#include <cmath>

namespace norvane::consulta {

namespace {

using F = Formato;

// Captions carry accents and are decoded as UTF-8, while the field names are plain ASCII. The
// width stays in twips here; the window converts it with Pixeles.
ColumnaGrilla c(const char *titulo, int ancho, const char *campo, Formato f = F::Texto)
{
    return {QString::fromUtf8(titulo), ancho, QString::fromLatin1(campo), f};
}

// Remission, invoice, institution and the person's document open every
// service grid; the filters rely on those positions.
QList<ColumnaGrilla> claves(const char *identificacion = "Identificación Usuario", const char *tipoDoc = "Tipo_Documento",
                            const char *numDoc = "Num_Documento")
{
    // Indexes 0, 1 and 2 are what columnaFiltro returns for the service grids. Document type and
    // number repeat one caption on purpose: neighbours with equal captions are measured as one
    // heading, here 500 + 1500 = 2000 twips wide.
    return {c("Remisión", 2000, "Remision"), c("Factura", 1500, "Num_Factura"), c("I.P.S", 1500, "Cod_Ips"),
            c(identificacion, 500, tipoDoc), c(identificacion, 1500, numDoc)};
}

// The column list is taken by value and moved into the layout, so a temporary list is not copied
// again.
DisenoGrilla grilla(const char *nombre, const char *pestana, QList<ColumnaGrilla> columnas, bool arriba = true)
{
    return {QString::fromLatin1(nombre), QString::fromUtf8(pestana), std::move(columnas), arriba};
}

// Slots are addressed by the enum value, so the order of the blocks is free, but a new Grilla
// needs both its own block and a larger kNumGrillas. A slot left out would be a grid with no name,
// caption or columns.
std::array<DisenoGrilla, kNumGrillas> construir()
{
    std::array<DisenoGrilla, kNumGrillas> d;
    // This grid does not start with claves(): the institution sits at 1 and the invoice at 5,
    // after remission, code, name and the two provider document columns. columnaFiltro has those
    // numbers written in, so a column added before the invoice means changing them too.
    d[int(Grilla::Factura)] = grilla(
        "grdFactura", "Servicios Facturados",
        {c("Remisión", 2000, "Remision"), c("I.P.S", 1500, "Cod_Ips"), c("Razón Social", 4500, "Nombre_Ips"),
         c("Identificación Prestador", 500, "Tipo_Identificacion"),
         c("Identificación Prestador", 1500, "Num_Identificacion"), c("Número Factura", 1500, "Num_Factura"),
         c("Fecha Factura", 1200, "Fecha_Factura", F::Fecha), c("Fecha Inicial", 1200, "Fecha_Inicio", F::Fecha),
         c("Fecha Final", 1200, "Fecha_Final", F::Fecha), c("Administradora", 600, "Cod_EAS"),
         c("Administradora", 3000, "Nombre_EAS"), c("Contrato", 1500, "Num_Contrato"),
         c("Plan de Beneficios", 2500, "Plan_Beneficios"), c("Póliza", 1500, "Num_Poliza"),
         c("Valor Copago", 1500, "Copago", F::Moneda), c("Valor Comisión", 1500, "Comision", F::Moneda),
         c("Valor Descuentos", 1500, "Descuentos", F::Moneda),
         c("Valor Neto a Pagar", 1500, "Neto_Pagar_Contratante", F::Moneda)});
    // The remission at index 0 is the one column a filter compares here, which is why
    // columnaFiltro answers -1 for the other two. Age and its unit share a caption over 350 + 350
    // twips.
    d[int(Grilla::Usuario)] = grilla(
        "grdUsuario", "Usuario",
        {c("Remisión", 2000, "Remision"), c("Identificación Usuario", 500, "Tipo_Documento"),
         c("Identificación Usuario", 1500, "Num_Documento"), c("Administradora", 1200, "Cod_EAS"),
         c("Tipo Usuario", 1200, "Tipo_Usuario"), c("Primer Apellido", 3000, "Primer_Apellido"),
         c("Segundo Apellido", 3000, "Segundo_Apellido"), c("Primer Nombre", 3000, "Primer_Nombre"),
         c("Segundo Nombre", 3000, "Segundo_Nombre"), c("Edad - Unidad", 350, "Edad"),
         c("Edad - Unidad", 350, "Tipo_Edad"), c("Sexo", 500, "Sexo"), c("Depto", 500, "Cod_Departamento"),
         c("Munic", 500, "Cod_Municipio"), c("Zona", 500, "Zona")});
    // The five key columns take indexes 0 to 4, so the fields of the record itself start at 5.
    // Columns added after the keys do not disturb the filters.
    d[int(Grilla::Consulta)] = grilla(
        "grdRConsulta", "Consulta",
        claves() + QList<ColumnaGrilla>{
                       c("Fecha Consulta", 1200, "Fecha_Consulta", F::Fecha),
                       c("Número Autorización", 2000, "Num_Autorizacion"), c("Código Consulta", 1200, "Cod_Consulta"),
                       c("Finalidad Consulta", 1200, "Finalidad_Consulta"), c("Causa Externa", 800, "Causa_Externa"),
                       c("Dx Principal", 1200, "Cod_Dx_Principal"), c("Dx Relacionado 1", 1200, "Cod_Dx_Relacionado1"),
                       c("Dx Relacionado 2", 1200, "Cod_Dx_Relacionado2"),
                       c("Dx Relacionado 3", 1200, "Cod_Dx_Relacionado3"), c("Tipo Dx", 500, "Tipo_Dx_Principal"),
                       c("Valor Consulta", 1500, "Valor_Consulta", F::Moneda),
                       c("Valor Cuota Moderadora", 1500, "Valor_Copago", F::Moneda),
                       c("Valor Neto a Pagar", 1500, "Neto_Pagar", F::Moneda)});
    // The form of realisation is the stored Forma_Realiza_AQ: no table has
    // the name the old grid read, which left the column always empty.
    d[int(Grilla::Procedimiento)] = grilla(
        "grdRProcedimiento", "Procedimiento",
        claves() + QList<ColumnaGrilla>{
                       c("Fecha del Procedimiento", 1200, "Fecha_Procedimiento", F::Fecha),
                       c("Número Autorización", 2000, "Num_Autorizacion"),
                       c("Código del Procedimiento", 1200, "Cod_Procedimiento"),
                       c("Ámbito Realización", 900, "Ambito_Realizacion"),
                       c("Finalidad Procedimiento", 1100, "Finalidad_Procedimiento"),
                       c("Personal que atiende", 1000, "Personal_Atiende"),
                       c("Diagnóstico Principal", 1200, "Cod_Dx_Principal"),
                       c("Diagnóstico Relacionado", 1200, "Cod_Dx_Relacionado"),
                       c("Complicación", 1200, "Complicacion"), c("Forma Realización", 1000, "Forma_Realiza_AQ"),
                       c("Valor Procedimiento", 1500, "Valor_Procedimiento", F::Moneda)});
    // Date and time are separate result columns with separate formats. The numbers in the related
    // diagnosis captions keep them distinct, so these neighbours are not treated as one heading.
    d[int(Grilla::Urgencia)] = grilla(
        "grdRUrgencia", "Urgencias",
        claves() + QList<ColumnaGrilla>{
                       c("Fecha Ingreso Observación", 1200, "Fecha_Ingreso", F::Fecha),
                       c("Hora Ingreso Observación", 1200, "Hora_Ingreso", F::Hora),
                       c("Número Autorización", 2000, "Num_Autorizacion"), c("Causa Externa", 1200, "Causa_Externa"),
                       c("Diagnóstico Principal", 1500, "Cod_Dx_Salida"),
                       c("Diagnóstico Relacionado Nro. 1", 1500, "Cod_Dx_Relacionado_S1"),
                       c("Diagnóstico Relacionado Nro. 2", 1500, "Cod_Dx_Relacionado_S2"),
                       c("Diagnóstico Relacionado Nro. 3", 1500, "Cod_Dx_Relacionado_S3"),
                       c("Destino Usuario", 1500, "Destino_Salida"), c("Estado a la salida", 1500, "Estado_Salida"),
                       c("Causa Muerte", 1500, "Causa_Muerte_U"),
                       c("Fecha Salida Observación", 1200, "Fecha_Salida_Obs", F::Fecha),
                       c("Hora Salida Observación", 1200, "Hora_Salida_Obs", F::Hora)});
    // The closing false centres this grid's captions vertically; the other grids leave the default
    // and align them to the top.
    d[int(Grilla::Hospitalizacion)] = grilla(
        "grdRHospitalizacion", "Hospitalización",
        claves() + QList<ColumnaGrilla>{
                       c("Vía Ingreso", 1200, "Via_Ingreso"), c("Fecha Ingreso", 1200, "Fecha_Ingreso", F::Fecha),
                       c("Hora Ingreso", 1200, "Hora_Ingreso", F::Hora),
                       c("Número Autorización", 2000, "Num_Autorizacion"), c("Causa Externa", 800, "Causa_Externa"),
                       c("Diagnóstico Ingreso", 1200, "Cod_Dx_Ppal_In"),
                       c("Diagnóstico Egreso", 1200, "Cod_Dx_Ppal_Egreso"),
                       c("1º Dx Relacionado Egreso", 1500, "Cod_Dx_Relacionado_E1"),
                       c("2º Dx Relacionado Egreso", 1500, "Cod_Dx_Relacionado_E2"),
                       c("3º Dx Relacionado Egreso", 1500, "Cod_Dx_Relacionado_E3"),
                       c("Complicación", 1200, "Cod_Dx_Complicacion"), c("Estado a la salida", 800, "Estado_Salida"),
                       c("Diagnóstico Causa Muerte", 1200, "Cod_Dx_Causa_Muerte_U"),
                       c("Fecha Salida", 1200, "Fecha_Egreso", F::Fecha), c("Hora Salida", 1200, "Hora_Egreso", F::Hora)},
        false);
    // The person looked up is the mother here, so the key columns read her document fields. Their
    // positions stay the same and the filters need no special case.
    d[int(Grilla::Nacido)] = grilla(
        "grdNacido", "Recién Nacidos",
        claves("Identificación Madre", "Tipo_Documento_Madre", "Num_Documento_Madre") +
            QList<ColumnaGrilla>{c("Fecha Nacimiento", 1200, "Fecha_Nacimiento", F::Fecha),
                                 c("Hora Nacimiento", 1000, "Hora_Nacimiento", F::Hora),
                                 c("Edad Gestacional", 1100, "Edad_Gestacional"),
                                 c("Control Prenatal", 800, "Control_Prenatal"), c("Sexo", 600, "Sexo"),
                                 c("Peso", 600, "Peso"), c("Diagnóstico Recién Nacido", 1200, "Cod_Dx_RN"),
                                 c("Diagnóstico Causa Muerte", 1200, "Cod_Dx_Causa_Muerte"),
                                 c("Fecha Muerte", 1200, "Fecha_Muerte_RN", F::Fecha),
                                 c("Hora Muerte", 1000, "Hora_Muerte_RN", F::Hora)});
    // Quantity is left as text and therefore centred; the Moneda format is what moves the two
    // amounts to the right.
    d[int(Grilla::Medicamentos)] = grilla(
        "grdRMedicamentos", "Medicamento",
        claves() + QList<ColumnaGrilla>{
                       c("Número Autorización", 2000, "Num_Autorizacion"),
                       c("Código Medicamento", 1500, "Cod_Medicamento"), c("Tipo Medicamento", 1100, "Tipo_Medicamento"),
                       c("Nombre Genérico", 2500, "Nombre_Generico"),
                       c("Forma Farmacéutica", 2000, "Forma_Farmaceutica"),
                       c("Concentración Medicamento", 2000, "Concentracion_Med"),
                       c("Unidad Medida", 2000, "Unidad_Medida"), c("Cantidad", 800, "Num_Unidades"),
                       c("Valor Unitario", 1500, "Valor_Unitario", F::Moneda),
                       c("Valor Total", 1500, "Valor_Total", F::Moneda)});
    d[int(Grilla::Servicios)] = grilla(
        "grdServicios", "Otros Servicios",
        claves() + QList<ColumnaGrilla>{
                       c("Número Autorización", 2000, "Num_Autorizacion"), c("Tipo Servicio", 800, "Tipo_Servicio"),
                       c("Código del Servicio", 2000, "Cod_Servicio"), c("Nombre del Servicio", 5500, "Nombre_Servicio"),
                       c("Cantidad", 800, "Cantidad"), c("Valor Unitario", 1500, "Valor_Unitario", F::Moneda),
                       c("Valor Total", 1500, "Valor_Total", F::Moneda)});
    return d;
}

} // namespace

// The local static is initialised once, and the reference stays valid until the program ends. The
// index is not checked, so g has to be one of the declared grids.
const DisenoGrilla &disenoGrilla(Grilla g)
{
    static const std::array<DisenoGrilla, kNumGrillas> disenos = construir();
    return disenos[static_cast<int>(g)];
}

// A value that cannot be read in its column's format is shown as text instead of being blanked, so
// odd stored data stays visible.
QString textoCelda(const QVariant &valor, Formato formato, const Dialect &dialecto)
{
    // Tested before any conversion, so a missing amount gives an empty cell and not a formatted
    // zero.
    if (valor.isNull())
        return {};
    switch (formato) {
    case Formato::Texto:
        return valor.toString();
    case Formato::Fecha: {
        // Reading is left to the dialect, which knows how the database delivers dates. A value
        // read as 5 March 2024 comes out as "05/03/2024".
        const QDate d = dialecto.leerFecha(valor);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valor.toString();
    }
    case Formato::Hora: {
        const QString s = valor.toString().trimmed();
        // The short form is tried first, then the one with seconds: "7:05" becomes "07:05", and
        // "14:30:00" fails the first pattern, matches the second and becomes "14:30". Text that
        // fits neither is returned trimmed.
        QTime t = QTime::fromString(s, QStringLiteral("H:mm"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("H:mm:ss"));
        return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : s;
    }
    case Formato::Moneda: {
        bool ok = false;
        // The flag separates a real zero, which is formatted as money, from text that is not a
        // number, which is shown unchanged.
        const double v = valor.toDouble(&ok);
        return ok ? FormatoMoneda(v) : valor.toString();
    }
    }
    // Reached only by a value outside the declared formats, since each case above returns.
    return valor.toString();
}

} // namespace norvane::consulta
