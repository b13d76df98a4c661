#include "export/EscritoresComun.h"

#include "db/Database.h"
#include "db/Dialect.h"

namespace norvane {

namespace {

using F = Forma;
using escritores::base;
using escritores::c;
using escritores::entidad;
using escritores::t;
using escritores::tx;
using escritores::vl;

// The per-connection work tables that take the place of the shared ones, so
// that two workstations exporting at once do not mix their invoices.
const QString kFacturasAF = QStringLiteral("Exp_Facturas_AF");
const QString kFacturasAM = QStringLiteral("Exp_Facturas_AM");

void crearTablaFacturas(const Database &db, const QString &nombre, const QStringList &columnas)
{
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(nombre), {}, "tabla de trabajo");
    QStringList ddl;
    for (const QString &col : columnas)
        ddl << col + u' ' + d.tipoTexto(30);
    db.ejecutar(d.crearTablaTemporal(nombre, ddl.join(QStringLiteral(", "))), {}, "tabla de trabajo");
}

// The table is analysed once filled, by the caller.
void insertar(const Database &db, const QString &tabla, const QString &columnas, const Sentencia &select)
{
    db.ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas + QStringLiteral(") ")
                    + select.sql(),
                select.valores(), "tabla de trabajo");
}

DescripcionArchivo procedimientos()
{
    DescripcionArchivo d = base(kItemAP, "AP", QStringLiteral("Realizando Exportación de Procedimientos ..."),
                                QStringLiteral("Procedimientos"));
    PorDetalle(
        d, {"Rips_Procedimiento",
            "Fecha_Procedimiento",
            {tx("Tipo_Documento"), tx("Num_Documento"), vl("Fecha_Procedimiento"), tx("Cod_Procedimiento"),
             tx("Remision"), tx("Num_Autorizacion"), vl("Ambito_Realizacion"), vl("Finalidad_Procedimiento"),
             vl("Personal_Atiende"), tx("Cod_Dx_Principal"), tx("Cod_Dx_Relacionado"), tx("Complicacion"),
             vl("Forma_Realiza_AQ"), vl("Valor_Procedimiento")}});
    d.prestador = {c("Num_Factura"), c("Cod_IPS", F::Institucion), c("Tipo_Documento"), c("Num_Documento"),
                   c("Fecha_Procedimiento", F::Fecha), c("Num_Autorizacion"), c("Cod_Procedimiento"),
                   c("Ambito_Realizacion"), c("Finalidad_Procedimiento"), c("Personal_Atiende", F::VacioSiMenorQueUno),
                   c("Cod_Dx_Principal"), c("Cod_Dx_Relacionado"), c("Complicacion"),
                   c("Forma_Realiza_AQ", F::VacioSiCero), c("Valor_Procedimiento")};
    d.asegurador = {entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura"), c("Tipo_Documento"),
                    c("Num_Documento"), c("Fecha_Procedimiento", F::Fecha), c("Cod_Procedimiento"),
                    c("Ambito_Realizacion"), c("Finalidad_Procedimiento"),
                    c("Personal_Atiende", F::VacioSiMenorQueUno), c("Cod_Dx_Principal"), c("Cod_Dx_Relacionado"),
                    c("Complicacion"), c("Valor_Procedimiento")};
    return d;
}

DescripcionArchivo urgencias()
{
    DescripcionArchivo d = base(kItemAU, "AU", QStringLiteral("Realizando Exportación de Urgencia ..."),
                                QStringLiteral("Servicios de Urgencias"));
    PorDetalle(d, {"Rips_Urgencia",
                   "Fecha_Salida_Obs",
                   {tx("Tipo_Documento"), tx("Num_Documento"), vl("Fecha_Ingreso"), tx("Hora_Ingreso"),
                    tx("Remision"), tx("Num_Autorizacion"), vl("Causa_Externa"), tx("Cod_Dx_Salida"),
                    tx("Cod_Dx_Relacionado_S1"), tx("Cod_Dx_Relacionado_S2"), tx("Cod_Dx_Relacionado_S3"),
                    vl("Destino_Salida"), vl("Estado_Salida"), tx("Causa_Muerte_U"), vl("Fecha_Salida_Obs"),
                    tx("Hora_Salida_Obs")}});
    const QList<Campo> dx = {c("Cod_Dx_Salida"), c("Cod_Dx_Relacionado_S1"), c("Cod_Dx_Relacionado_S2"),
                             c("Cod_Dx_Relacionado_S3"), c("Destino_Salida"), c("Estado_Salida"),
                             c("Causa_Muerte_U"), c("Fecha_Salida_Obs", F::Fecha)};
    d.prestador = QList<Campo>{c("Num_Factura"), c("Cod_IPS", F::Institucion), c("Tipo_Documento"),
                               c("Num_Documento"), c("Fecha_Ingreso", F::Fecha), c("Hora_Ingreso", F::Hora),
                               c("Num_Autorizacion"), c("Causa_Externa", F::DosDigitos)}
                  + dx + QList<Campo>{c("Hora_Salida_Obs", F::Hora)};
    d.asegurador = QList<Campo>{entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura"), c("Tipo_Documento"),
                                c("Num_Documento"), c("Fecha_Ingreso", F::Fecha), c("Causa_Externa", F::DosDigitos)}
                   + dx;
    return d;
}

DescripcionArchivo hospitalizacion()
{
    DescripcionArchivo d = base(kItemAH, "AH", QStringLiteral("Realizando Exportación de Hospitalización ..."),
                                QStringLiteral("Hospitalización"));
    PorDetalle(d,
               {"Rips_Hospitalizacion",
                "Fecha_Egreso",
                {tx("Tipo_Documento"), tx("Num_Documento"), vl("Fecha_Ingreso"), tx("Hora_Ingreso"),
                 tx("Remision"), vl("Via_Ingreso"), tx("Num_Autorizacion"), vl("Causa_Externa"),
                 tx("Cod_Dx_Ppal_In"), tx("Cod_Dx_Ppal_Egreso"), tx("Cod_Dx_Relacionado_E1"),
                 tx("Cod_Dx_Relacionado_E2"), tx("Cod_Dx_Relacionado_E3"), tx("Cod_Dx_Complicacion"),
                 vl("Estado_Salida"), tx("Cod_Dx_Causa_Muerte_U"), vl("Fecha_Egreso"), tx("Hora_Egreso")}});
    const QList<Campo> resto = {c("Causa_Externa", F::DosDigitos), c("Cod_Dx_Ppal_In"), c("Cod_Dx_Ppal_Egreso"),
                                c("Cod_Dx_Relacionado_E1"), c("Cod_Dx_Relacionado_E2"), c("Cod_Dx_Relacionado_E3"),
                                c("Cod_Dx_Complicacion"), c("Estado_Salida"), c("Cod_Dx_Causa_Muerte_U"),
                                c("Fecha_Egreso", F::Fecha), c("Hora_Egreso", F::Hora)};
    d.prestador = QList<Campo>{c("Num_Factura"), c("Cod_IPS", F::Institucion), c("Tipo_Documento"),
                               c("Num_Documento"), c("Via_Ingreso"), c("Fecha_Ingreso", F::Fecha),
                               c("Hora_Ingreso", F::Hora), c("Num_Autorizacion")}
                  + resto;
    d.asegurador = QList<Campo>{entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura"), c("Tipo_Documento"),
                                c("Num_Documento"), c("Via_Ingreso"), c("Fecha_Ingreso", F::Fecha),
                                c("Hora_Ingreso", F::Hora)}
                   + resto;
    return d;
}

DescripcionArchivo recienNacidos()
{
    DescripcionArchivo d = base(kItemAN, "AN", QStringLiteral("Realizando Exportación de Recién Nacido ..."),
                                QStringLiteral("Recién Nacidos"));
    PorDetalle(d, {"Rips_Recien_Nacido",
                   "Fecha_Nacimiento",
                   {tx("Tipo_Documento_Madre"), tx("Num_Documento_Madre"), vl("Fecha_Nacimiento"),
                    tx("Hora_Nacimiento"), tx("Remision"), vl("Edad_Gestacional"), vl("Control_Prenatal"),
                    tx("Sexo"), vl("Peso"), tx("Cod_Dx_RN"), tx("Cod_Dx_Causa_Muerte"), vl("Fecha_Muerte_RN"),
                    tx("Hora_Muerte_RN")},
                   "Tipo_Documento_Madre",
                   "Num_Documento_Madre"});
    const QList<Campo> fin = {c("Peso"), c("Cod_Dx_RN"), c("Cod_Dx_Causa_Muerte"), c("Fecha_Muerte_RN", F::Fecha),
                              c("Hora_Muerte_RN", F::Hora)};
    const QList<Campo> nacimiento = {c("Tipo_Documento_Madre"), c("Num_Documento_Madre"),
                                     c("Fecha_Nacimiento", F::Fecha), c("Hora_Nacimiento", F::Hora),
                                     c("Edad_Gestacional"), c("Control_Prenatal")};
    d.prestador = QList<Campo>{c("Num_Factura"), c("Cod_IPS", F::Institucion)} + nacimiento
                  + QList<Campo>{c("Sexo")} + fin;
    d.asegurador = QList<Campo>{entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura")} + nacimiento
                   + QList<Campo>{c("Sexo", F::SexoNumero)} + fin;
    return d;
}

// The user rows of the person in the medicine's remission that meet the
// criteria. They are looked up, not joined: a join repeats the medicine for
// each such row.
Sentencia usuariosMedicamento(const Condiciones &k)
{
    Sentencia usuarios(QStringLiteral(" FROM Rips_Usuario U WHERE U.Tipo_Documento = M.Tipo_Documento "
                                      "AND U.Num_Documento = M.Num_Documento AND U.Remision = M.Remision"));
    k.origenYTipo(usuarios, QStringLiteral("M"));
    k.tipoUsuario(usuarios);
    k.almacenados(usuarios, QStringLiteral("U"));
    return usuarios;
}

// Medicines: the invoices of the criteria first, then their medicines, each
// with the age of its person's user row. Each stored medicine row gives one
// line: two identical lines of one invoice are two dispensations.
DescripcionArchivo medicamentos()
{
    DescripcionArchivo d = base(kItemAM, "AM", QStringLiteral("Realizando Exportación de Medicamento ..."),
                                QStringLiteral("Medicamentos"));
    d.preparar = [](const Database &db, const Condiciones &k, const SeleccionArchivos &) {
        crearTablaFacturas(db, kFacturasAM, {t("Remision"), t("Num_Factura"), t("Cod_IPS")});
        const Sentencia s = escritores::facturasDelPeriodo(k, QStringLiteral("F.Remision, F.Num_Factura, F.Cod_IPS"));
        insertar(db, kFacturasAM, QStringLiteral("Remision, Num_Factura, Cod_IPS"), s);
        db.dialecto().analizarTablaTemporal(db, kFacturasAM);
    };
    d.sentencia = [](const Condiciones &k, const SeleccionArchivos &) {
        const Sentencia usuarios = usuariosMedicamento(k);
        // The ages of one of them, the same one for both columns on every
        // engine (the first in the users file's order).
        const auto primero = [&](const QString &columnas) {
            Sentencia sub(QStringLiteral("SELECT ") + columnas);
            sub.agregar(usuarios);
            k.ordenar(sub, escritores::de("U", {tx("Tipo_Usuario"), vl("Edad"), vl("Tipo_Edad")}));
            Sentencia r(k.dialecto().limitar(sub.sql(), 1));
            for (const QVariant &v : sub.valores())
                r.valor(v);
            return r;
        };
        // Where each line's user is looked up one by one (PostgreSQL with a
        // period), that user row is joined: one look-up per person of the
        // lines gives both ages and tells the line has its user, where
        // three subqueries looked it up three times for every line. So too
        // under the entity's option without a period (the work table then
        // holds the entity's invoices only).
        const Sentencia edades = primero(QStringLiteral("U.Edad AS NumEdad, U.Tipo_Edad AS TipEdad"));
        const QString unida = k.porFilaDesdeFacturas()
                                  ? k.dialecto().unirConsultaPorFila(edades.sql(), QStringLiteral("E"))
                                  : QString();
        Sentencia s(QStringLiteral("SELECT M.*, "));
        if (unida.isEmpty()) {
            s << u"(";
            s.agregar(primero(QStringLiteral("U.Edad")));
            s << u") AS NumEdad, (";
            s.agregar(primero(QStringLiteral("U.Tipo_Edad")));
            s << u") AS TipEdad";
        } else {
            s << u"E.NumEdad, E.TipEdad";
        }
        // The period's invoices first: with an institution, SQLite would
        // else read its medicines of every year by the institution's index.
        s << u" FROM " << kFacturasAM << u" T"
          << k.unirDesdeFacturas(QStringLiteral("Rips_Medicamentos"), QStringLiteral("M"),
                                 QStringLiteral("M.Num_Factura = T.Num_Factura AND M.Cod_IPS = T.Cod_IPS "
                                                "AND M.Remision = T.Remision"),
                                 true);
        if (unida.isEmpty()) {
            s << u" WHERE EXISTS (SELECT 1";
            s.agregar(usuarios);
            s << k.buscarPorFila() << u")";
        } else {
            Sentencia e(unida);
            for (const QVariant &v : edades.valores())
                e.valor(v);
            s.agregar(e);
            s << u" WHERE 1 = 1";
        }
        k.institucion(s, QStringLiteral("M.Cod_IPS"));
        k.ordenar(s, escritores::de("M", {tx("Cod_IPS"), tx("Num_Factura"), tx("Tipo_Documento"),
                                          tx("Num_Documento"), tx("Cod_Medicamento"), tx("Remision")})
                         + QList<ClaveOrden>{vl("NumEdad")}
                         + escritores::de("M", {tx("Num_Autorizacion"), vl("Tipo_Medicamento"),
                                                tx("Nombre_Generico"), tx("Forma_Farmaceutica"),
                                                tx("Concentracion_Med"), tx("Unidad_Medida"), vl("Num_Unidades"),
                                                vl("Valor_Unitario"), vl("Valor_Total")})
                         + QList<ClaveOrden>{vl("TipEdad")});
        return s;
    };
    // Left out: the medicines whose invoice is stored under another
    // remission only, that invoice meeting the criteria.
    d.sinFactura = [](const Condiciones &k) {
        Sentencia s(QStringLiteral("FROM Rips_Medicamentos M WHERE 1 = 1"));
        if (!escritores::sinFacturaPropia(s, k, QStringLiteral("M")))
            return Sentencia();
        s << u" AND ";
        s.agregar(escritores::facturaDe(k, QStringLiteral("M"), false, true));
        k.lugar(s, QStringLiteral("M.Cod_IPS"));
        s << u" AND EXISTS (SELECT 1";
        s.agregar(usuariosMedicamento(k));
        s << u")";
        return escritores::porRemision(QStringLiteral("M"), s);
    };
    d.prestador = {c("Num_Factura"), c("Cod_IPS", F::Institucion), c("Tipo_Documento"), c("Num_Documento"),
                   c("Num_Autorizacion"), c("Cod_Medicamento"), c("Tipo_Medicamento"), c("Nombre_Generico"),
                   c("Forma_Farmaceutica"), c("Concentracion_Med"), c("Unidad_Medida"), c("Num_Unidades"),
                   c("Valor_Unitario"), c("Valor_Total")};
    d.asegurador = {entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura"), c("Tipo_Documento"),
                    c("Num_Documento"), c("NumEdad"), c("TipEdad"), c("Nombre_Generico"), c("Tipo_Medicamento"),
                    c("Forma_Farmaceutica"), c("Concentracion_Med"), c("Unidad_Medida"), c("Num_Unidades"),
                    c("Valor_Unitario"), c("Valor_Total")};
    return d;
}

// --- invoices

// The grouped descriptions of the criteria: by their load date, of every
// user type.
Sentencia desdeAgrupada(const Condiciones &k)
{
    Sentencia s(QStringLiteral("FROM Rips_Descripcion_Agrupada D WHERE 1 = 1"));
    k.periodo(s, QStringLiteral("D.Fecha_Sistema"));
    k.lugar(s, QStringLiteral("D.Cod_IPS"));
    k.soloTipo(s, QStringLiteral("D"));
    k.fueraDeCargue(s, QStringLiteral("D"));
    k.registrosQueCuentan(s, QStringLiteral("D"));
    return s;
}

// A service table that names invoices: its alias, how it reaches the
// invoice's dates and its user, the column of the period.
struct OrigenFactura
{
    const char *tabla;
    const char *fecha;            // period column
    bool porFactura = false;      // period on the invoice's start (other services, medicines)
    const char *tipoDoc = "Tipo_Documento";
    const char *numDoc = "Num_Documento";
};

const OrigenFactura kConsulta{"Rips_Consulta", "R.Fecha_Consulta"};
const OrigenFactura kProcedimiento{"Rips_Procedimiento", "R.Fecha_Procedimiento"};
const OrigenFactura kHospitalizacion{"Rips_Hospitalizacion", "R.Fecha_Egreso"};
const OrigenFactura kRecienNacido{"Rips_Recien_Nacido", "R.Fecha_Nacimiento", false, "Tipo_Documento_Madre",
                                  "Num_Documento_Madre"};
const OrigenFactura kUrgencia{"Rips_Urgencia", "R.Fecha_Salida_Obs"};
const OrigenFactura kOtros{"Rips_Otros_Servicios", "F.Fecha_Inicio", true};
const OrigenFactura kMedicamentos{"Rips_Medicamentos", "F.Fecha_Inicio", true};

// The keys of the invoices that the service rows of one table name.
// Other services and medicines bring their invoice in only when their own
// RIPS type is the option's (contracted rows under option 2), like the rows
// of the other tables, so that every invoice's services have their user.
// With a user type chosen, only the rows of persons of that type.
Sentencia facturasDe(const OrigenFactura &o, bool porUsuario, const Condiciones &k)
{
    // The service table drives and finds its user row by the person's
    // index; where the line has no date of its own, the period's invoices
    // drive and find their lines by the invoice's index.
    Sentencia s(QStringLiteral("SELECT DISTINCT R.Remision, R.Cod_IPS, R.Num_Factura FROM "));
    escritores::desdeServicio(s, t(o.tabla), o.porFactura, k);
    if (porUsuario)
        s << k.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                           QStringLiteral("U.Tipo_Documento = R.%1 AND U.Num_Documento = R.%2 AND U.Remision = R.Remision")
                               .arg(t(o.tipoDoc), t(o.numDoc)));
    s << u" WHERE 1 = 1";
    k.periodo(s, t(o.fecha));
    k.lugar(s, QStringLiteral("R.Cod_IPS"));
    if (o.porFactura)
        k.lugar(s, QStringLiteral("F.Cod_IPS"));
    if (o.porFactura)
        k.soloTipo(s, QStringLiteral("R"));
    else
        k.origenYTipo(s, QStringLiteral("R"));
    if (porUsuario)
        k.tipoUsuario(s);
    if (o.porFactura) {
        k.almacenados(s, QStringLiteral("F"));
        k.copiaQueCuenta(s, QStringLiteral("F"));
    } else {
        k.registrosQueCuentan(s, QStringLiteral("R"));
    }
    if (porUsuario)
        k.almacenados(s, QStringLiteral("U"));
    return s;
}

DescripcionArchivo facturas()
{
    DescripcionArchivo d = base(kItemAF, "AF", QStringLiteral("Realizando Exportación de Servicios Facturados ..."),
                                QStringLiteral("Servicios Facturados"));
    d.puerta = DescripcionArchivo::Puerta::Prestador;
    d.preparar = [](const Database &db, const Condiciones &k, const SeleccionArchivos &sel) {
        crearTablaFacturas(db, kFacturasAF, {t("Remision"), t("Cod_IPS"), t("Num_Factura")});
        // Every invoice that a service line of the set names, medicines
        // included, so that no line goes without its invoice.
        const bool porUsuario = k.criterios().tipoUsuario > 0;
        const QList<const OrigenFactura *> origenes = {&kConsulta,     &kProcedimiento, &kHospitalizacion, &kOtros,
                                                       &kRecienNacido, &kUrgencia,      &kMedicamentos};
        const QString columnas = QStringLiteral("Remision, Cod_IPS, Num_Factura");
        for (const OrigenFactura *o : origenes)
            insertar(db, kFacturasAF, columnas, facturasDe(*o, porUsuario, k));
        // The grouped descriptions select by load date and whatever the user
        // type: the invoices of those written are listed as well.
        if (sel.test(kItemAD)) {
            Sentencia s(QStringLiteral("SELECT DISTINCT D.Remision, D.Cod_IPS, D.Num_Factura "));
            s.agregar(desdeAgrupada(k));
            insertar(db, kFacturasAF, columnas, s);
        }
        db.dialecto().analizarTablaTemporal(db, kFacturasAF);
    };
    d.sentencia = [](const Condiciones &k, const SeleccionArchivos &) {
        Sentencia s(QStringLiteral(
                        "SELECT DISTINCT F.Cod_IPS, F.Nombre_IPS, F.Tipo_Identificacion, F.Num_Identificacion, "
                        "F.Num_Factura, F.Fecha_Factura, F.Fecha_Inicio, F.Fecha_Final, F.Cod_EAS, F.Nombre_EAS, "
                        "F.Num_Contrato, F.Plan_Beneficios, F.Num_Poliza, F.Copago, F.Comision, F.Descuentos, "
                        "F.Neto_Pagar_Contratante, F.Remision FROM ")
                    + kFacturasAF
                    + QStringLiteral(" O")
                    + k.unirPorFila(QStringLiteral("Rips_Servicios_Facturados"), QStringLiteral("F"),
                                               QStringLiteral("F.Num_Factura = O.Num_Factura AND F.Cod_IPS = O.Cod_IPS "
                                                              "AND F.Remision = O.Remision"))
                    + QStringLiteral(" WHERE 1 = 1"));
        k.lugar(s, QStringLiteral("F.Cod_IPS"));
        k.almacenados(s, QStringLiteral("F"));
        Sentencia x = escritores::comoTablaX(s);
        k.ordenar(x, escritores::de("X", {tx("Cod_IPS"), tx("Num_Factura"), tx("Remision"), tx("Nombre_IPS"),
                                          tx("Tipo_Identificacion"), tx("Num_Identificacion"), vl("Fecha_Factura"),
                                          vl("Fecha_Inicio"), vl("Fecha_Final"), tx("Cod_EAS"), tx("Nombre_EAS"),
                                          tx("Num_Contrato"), tx("Plan_Beneficios"), tx("Num_Poliza"),
                                          vl("Copago"), vl("Comision"), vl("Descuentos"),
                                          vl("Neto_Pagar_Contratante")}));
        return x;
    };
    d.prestador = {c("Cod_IPS", F::Institucion), c("Nombre_IPS", F::Recortado), c("Tipo_Identificacion"),
                   c("Num_Identificacion", F::NumeroSinCeros), c("Num_Factura", F::Recortado),
                   c("Fecha_Factura", F::Fecha), c("Fecha_Inicio", F::Fecha), c("Fecha_Final", F::Fecha),
                   c("Cod_EAS", F::Recortado), c("Nombre_EAS", F::Recortado), c("Num_Contrato", F::Recortado),
                   c("Plan_Beneficios", F::Recortado), c("Num_Poliza", F::Recortado), c("Copago"), c("Comision"),
                   c("Descuentos"), c("Neto_Pagar_Contratante")};
    return d;
}

DescripcionArchivo descripcionAgrupada()
{
    DescripcionArchivo d = base(kItemAD, "AD", QStringLiteral("Realizando Exportación de Descripción Agrupada ..."),
                                QStringLiteral("Descripción Agrupada"));
    d.puerta = DescripcionArchivo::Puerta::Prestador;
    d.sentencia = [](const Condiciones &k, const SeleccionArchivos &) {
        Sentencia s(QStringLiteral("SELECT D.* "));
        s.agregar(desdeAgrupada(k));
        escritores::conFacturaPropia(s, k, QStringLiteral("D"));
        k.ordenar(s, escritores::de("D", {tx("Cod_IPS"), tx("Num_Factura"), tx("Cod_Concepto"), tx("Remision"),
                                          vl("Cantidad"), vl("Valor_Unitario"), vl("Valor_Total_Concepto")}));
        return s;
    };
    d.sinFactura = [](const Condiciones &k) {
        Sentencia s = desdeAgrupada(k);
        if (!escritores::sinFacturaPropia(s, k, QStringLiteral("D")))
            return Sentencia();
        return escritores::porRemision(QStringLiteral("D"), s);
    };
    d.prestador = {c("Num_Factura", F::Recortado), c("Cod_IPS", F::Institucion), c("Cod_Concepto"), c("Cantidad"),
                   c("Valor_Unitario"), c("Valor_Total_Concepto")};
    return d;
}

// Other services, by their invoice's start date. The user and the invoice
// are looked up, not joined: a person or an invoice stored twice would
// repeat the line.
Sentencia sentenciaOtros(const Condiciones &k, bool sinFactura)
{
    Sentencia condicion(QStringLiteral("U.Tipo_Documento = O.Tipo_Documento "
                                       "AND U.Num_Documento = O.Num_Documento AND U.Remision = O.Remision"));
    k.tipoUsuario(condicion);
    k.almacenados(condicion, QStringLiteral("U"));
    const auto usuario = [&](bool unaVezPorPersona) {
        Sentencia u;
        escritores::conUsuario(u, k, condicion, unaVezPorPersona);
        k.lugar(u, QStringLiteral("O.Cod_IPS"));
        k.soloTipo(u, QStringLiteral("O"));
        return u;
    };
    if (sinFactura) {
        // Left out: an invoice under another remission only, that one in
        // the period.
        Sentencia desde(QStringLiteral("FROM Rips_Otros_Servicios O"));
        desde.agregar(usuario(false));
        if (!escritores::sinFacturaPropia(desde, k, QStringLiteral("O")))
            return Sentencia();
        desde << u" AND ";
        desde.agregar(escritores::facturaDe(k, QStringLiteral("O"), false, true));
        return escritores::porRemision(QStringLiteral("O"), desde);
    }
    Sentencia s(QStringLiteral("SELECT O.* FROM "));
    if (k.conPeriodo()) {
        // The invoices of the period drive, each key once, and find their
        // lines by the invoice's index.
        s.agregar(escritores::clavesFacturas(k));
        s << k.unirPorFila(QStringLiteral("Rips_Otros_Servicios"), QStringLiteral("O"),
                           QStringLiteral("O.Num_Factura = K.Num_Factura AND O.Cod_IPS = K.Cod_IPS "
                                          "AND O.Remision = K.Remision"));
        s.agregar(usuario(true));
    } else {
        s << u"Rips_Otros_Servicios O";
        s.agregar(usuario(true));
        s << u" AND ";
        s.agregar(escritores::facturaDe(k, QStringLiteral("O"), true, true));
    }
    k.ordenar(s, escritores::de("O", {tx("Cod_IPS"), tx("Num_Factura"), tx("Tipo_Documento"),
                                      tx("Num_Documento"), tx("Cod_Servicio"), tx("Remision"),
                                      tx("Num_Autorizacion"), vl("Tipo_Servicio"), tx("Nombre_Servicio"),
                                      vl("Cantidad"), vl("Valor_Unitario"), vl("Valor_Total")}));
    return s;
}

DescripcionArchivo otrosServicios()
{
    DescripcionArchivo d = base(kItemAT, "AT", QStringLiteral("Realizando Exportación de Otros Servicios..."),
                                QStringLiteral("Otros Servicios"));
    d.puerta = DescripcionArchivo::Puerta::Prestador;
    d.sentencia = [](const Condiciones &k, const SeleccionArchivos &) { return sentenciaOtros(k, false); };
    d.sinFactura = [](const Condiciones &k) { return sentenciaOtros(k, true); };
    d.prestador = {c("Num_Factura", F::Recortado), c("Cod_IPS", F::Institucion), c("Tipo_Documento"),
                   c("Num_Documento"), c("Num_Autorizacion", F::VacioSiCeroRecortado), c("Tipo_Servicio"),
                   c("Cod_Servicio", F::Recortado), c("Nombre_Servicio", F::Recortado), c("Cantidad"),
                   c("Valor_Unitario"), c("Valor_Total")};
    return d;
}

// Totals by concept: one grouped statement gives the 14 sums; concept 04
// comes before 03 in the line.
DescripcionArchivo totales()
{
    DescripcionArchivo d = base(kItemAX, "AX", QStringLiteral("Realizando Exportación de Totales ..."),
                                QStringLiteral("Totales"));
    d.puerta = DescripcionArchivo::Puerta::Asegurador;
    static const char *const conceptos[] = {"01", "02", "04", "03", "05", "06", "07",
                                            "08", "09", "10", "11", "12", "13", "14"};
    d.sentencia = [](const Condiciones &k, const SeleccionArchivos &) {
        QStringList sumas;
        for (const char *cc : conceptos)
            sumas << QStringLiteral("SUM(CASE WHEN D.Cod_Concepto = '%1' THEN D.Valor_Total_Concepto END) AS C%1")
                         .arg(t(cc));
        // Each stored description once: its invoice is looked up, not
        // joined (an invoice stored twice would double the sums).
        Sentencia s(QStringLiteral("SELECT ") + sumas.join(QStringLiteral(", ")) + QStringLiteral(" FROM "));
        if (k.conPeriodo()) {
            // The invoices of the period drive and find their descriptions
            // by the invoice's index.
            s.agregar(escritores::clavesFacturas(k));
            s << k.unirPorFila(QStringLiteral("Rips_Descripcion_Agrupada"), QStringLiteral("D"),
                               QStringLiteral("D.Cod_IPS = K.Cod_IPS AND D.Num_Factura = K.Num_Factura "
                                              "AND D.Remision = K.Remision"))
              << u" WHERE 1 = 1";
        } else {
            s << u"Rips_Descripcion_Agrupada D WHERE ";
            s.agregar(escritores::facturaDe(k, QStringLiteral("D"), true, true));
        }
        k.lugar(s, QStringLiteral("D.Cod_IPS"));
        k.soloTipo(s, QStringLiteral("D"));
        return s;
    };
    d.asegurador = {entidad(), Campo{{}, F::Anio}, Campo{{}, F::Mes}};
    for (const char *cc : conceptos)
        d.asegurador << Campo{QStringLiteral("C") + t(cc), F::Suma};
    return d;
}

} // namespace

void AgregarEscritoresServicios(std::array<DescripcionArchivo, kNumItems> &d)
{
    d[kItemAP] = procedimientos();
    d[kItemAU] = urgencias();
    d[kItemAH] = hospitalizacion();
    d[kItemAN] = recienNacidos();
    d[kItemAM] = medicamentos();
    d[kItemAF] = facturas();
    d[kItemAD] = descripcionAgrupada();
    d[kItemAT] = otrosServicios();
    d[kItemAX] = totales();
}

} // namespace norvane
