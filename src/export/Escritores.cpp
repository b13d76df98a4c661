#include "export/EscritoresComun.h"

#include "db/Database.h"
#include "db/Dialect.h"

#include <array>

namespace norvane {

namespace {

using F = Forma;
using escritores::base;
using escritores::c;
using escritores::entidad;
using escritores::t;
using escritores::tx;
using escritores::vl;

} // namespace

Sentencia SentenciaDetalle(const Detalle &d, const Condiciones &k, bool sinFactura)
{
    // The user rows of the person in the line's remission that meet the
    // criteria are looked up, not joined: a person stored twice (a reload
    // without duplicate control) would repeat the line.
    Sentencia usuario(QStringLiteral("U.Tipo_Documento = R.%1 AND U.Num_Documento = R.%2 AND U.Remision = R.Remision")
                          .arg(t(d.tipoDoc), t(d.numDoc)));
    k.entidad(usuario, QStringLiteral("U.Cod_EAS"));
    k.origenYTipo(usuario, QStringLiteral("R"));
    k.tipoUsuario(usuario);
    k.almacenados(usuario, QStringLiteral("U"));
    Sentencia desde(QStringLiteral("FROM %1 R").arg(t(d.tabla)));
    escritores::conUsuario(desde, k, usuario, !sinFactura);
    k.periodo(desde, QStringLiteral("R.") + t(d.fecha));
    k.lugar(desde, QStringLiteral("R.Cod_IPS"));
    if (sinFactura) {
        if (!escritores::sinFacturaPropia(desde, k, QStringLiteral("R")))
            return {};
        return escritores::porRemision(QStringLiteral("R"), desde);
    }
    escritores::conFacturaPropia(desde, k, QStringLiteral("R"));
    k.registrosQueCuentan(desde, QStringLiteral("R"));
    Sentencia s(QStringLiteral("SELECT R.* "));
    s.agregar(desde);
    k.ordenar(s, escritores::de("R", QList<ClaveOrden>{escritores::tx("Cod_IPS"), escritores::tx("Num_Factura")}
                                             + d.orden));
    return s;
}

void PorDetalle(DescripcionArchivo &desc, Detalle d)
{
    desc.sentencia = [d](const Condiciones &k, const SeleccionArchivos &) { return SentenciaDetalle(d, k); };
    desc.sinFactura = [d](const Condiciones &k) { return SentenciaDetalle(d, k, true); };
}

namespace {

// --- users

struct RamaUsuarios
{
    ItemArchivo item;
    const char *tabla;
    const char *fecha;
    // By the start date of the line's invoice (medicines, other services).
    bool porFactura = false;
    const char *tipoDoc = "Tipo_Documento";
    const char *numDoc = "Num_Documento";
};

// The rows of the period drive each branch and find their user row by the
// person's index: the period's invoices where the line has no date of its
// own, and their lines by the invoice's index.
const RamaUsuarios kRamas[] = {
    {kItemAC, "Rips_Consulta", "R.Fecha_Consulta"},
    {kItemAP, "Rips_Procedimiento", "R.Fecha_Procedimiento"},
    // Emergencies and hospitalisation by the date their own files select on,
    // so that every exported stay has its user.
    {kItemAU, "Rips_Urgencia", "R.Fecha_Salida_Obs"},
    {kItemAH, "Rips_Hospitalizacion", "R.Fecha_Egreso"},
    {kItemAN, "Rips_Recien_Nacido", "R.Fecha_Nacimiento", false, "Tipo_Documento_Madre", "Num_Documento_Madre"},
    {kItemAM, "Rips_Medicamentos", "F.Fecha_Inicio", true},
    {kItemAT, "Rips_Otros_Servicios", "F.Fecha_Inicio", true},
};

// Remission, document and number first: the order puts the rows of one
// person together (the remission decides which of them is written).
const char kColumnasUsuario[] =
    "SELECT U.Remision, U.Tipo_Documento, U.Num_Documento, U.Tipo_Usuario, U.Edad, U.Tipo_Edad, U.Sexo, "
    "U.Cod_Departamento, U.Cod_Municipio, U.Zona, U.Tipo_Afiliado, U.Cod_Ocupacion, U.Cod_EAS, "
    "U.Primer_Apellido, U.Segundo_Apellido, U.Primer_Nombre, U.Segundo_Nombre FROM ";

// " AND ...": U is a user of the entity who meets the option.
Sentencia conUsuarioDeLaOpcion(const Condiciones &k, Sentencia s)
{
    k.origenYTipo(s, QStringLiteral("U"));
    k.entidad(s, QStringLiteral("U.Cod_EAS"));
    k.tipoUsuario(s);
    k.almacenados(s, QStringLiteral("U"));
    return s;
}

// The entity's user rows of the remissions that the branch's rows of the
// period belong to: under the entity's option most of the period's persons
// are another administrator's, and a look-up per remission reads each
// stored user once, where a forced look-up per row reads them once per
// line.
Sentencia usuariosDeLasRemisiones(const Condiciones &k, const RamaUsuarios &r)
{
    // Read before the files: the remissions of the period's rows of every
    // file that hold such a user, a few of the period's.
    if (const std::optional<QStringList> &e = k.criterios().remisionesDeLaEntidad; e && !e->isEmpty()) {
        Sentencia s(QStringLiteral("SELECT U.* FROM Rips_Usuario U WHERE "));
        escritores::remisionEn(s, QStringLiteral("U"), *e, false);
        return conUsuarioDeLaOpcion(k, s);
    }
    Sentencia desde(QStringLiteral("FROM "));
    if (r.porFactura) {
        // The lines meet their invoice under its remission.
        desde << u"Rips_Servicios_Facturados F WHERE 1 = 1";
        k.periodo(desde, QStringLiteral("F.Fecha_Inicio"));
        k.lugar(desde, QStringLiteral("F.Cod_IPS"));
    } else {
        desde << t(r.tabla) << u" R WHERE 1 = 1";
        k.periodo(desde, t(r.fecha));
        k.lugar(desde, QStringLiteral("R.Cod_IPS"));
    }
    Sentencia s(QStringLiteral("SELECT U.* FROM ("));
    s.agregar(k.distintos(r.porFactura ? QStringLiteral("F.Remision") : QStringLiteral("R.Remision"),
                          QStringLiteral("Remision"), desde));
    s << u") P"
      << k.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"), QStringLiteral("U.Remision = P.Remision"))
      << u" WHERE 1 = 1";
    return conUsuarioDeLaOpcion(k, s);
}

// Under the contracted option, where each person's user is looked up one
// by one (PostgreSQL with a period): the remission of the rows under `alias`
// holds a user of the option's type, asked once per remission. Most of an
// office's remissions hold general RIPS only, and their lines then look up
// no user at all. Empty otherwise.
QString tipoDeLaRemision(const Condiciones &k, const QString &alias)
{
    if (k.criterios().origen != OrigenExportacion::Contratado || !k.buscaCadaFila())
        return {};
    Sentencia condicion(QStringLiteral("T.Remision = ") + alias + QStringLiteral(".Remision"));
    k.origenYTipo(condicion, QStringLiteral("T"));
    Q_ASSERT(condicion.valores().isEmpty());
    return k.dialecto().hayPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("T"), condicion.sql());
}

Sentencia sentenciaUsuarios(const Condiciones &k, const SeleccionArchivos &sel)
{
    // Its lines would be read only to find none.
    if (k.criterios().sinUsuarios)
        return {};
    // Where the engine plans the join itself (SQLite), the look-up of each
    // line's user costs no more than that.
    const bool porRemision = k.criterios().soloEntidad() && k.buscaCadaFila();
    // With a period, the persons of the period's lines first, each once
    // across every file, and then their user rows: a person has several
    // lines a month, in several files, and each look-up descends the index
    // of every year's users.
    const bool porPersona = !porRemision && k.conPeriodo();
    Sentencia s;
    for (const RamaUsuarios &r : kRamas) {
        if (!sel.test(r.item))
            continue;
        if (!s.vacia())
            s << u" UNION ";
        if (porPersona) {
            s << u"SELECT R." << t(r.tipoDoc) << u" AS TD, R." << t(r.numDoc) << u" AS ND, R.Remision AS RM FROM ";
            const QString tipo = tipoDeLaRemision(k, r.porFactura ? QStringLiteral("F") : QStringLiteral("R"));
            escritores::desdeServicio(s, t(r.tabla), r.porFactura, k, tipo);
            if (!r.porFactura)
                s << tipo;
            s << u" WHERE 1 = 1";
            k.periodo(s, t(r.fecha));
            k.lugar(s, QStringLiteral("R.Cod_IPS"));
            if (r.porFactura) {
                k.lugar(s, QStringLiteral("F.Cod_IPS"));
                k.almacenados(s, QStringLiteral("F"));
                k.copiaQueCuenta(s, QStringLiteral("F"));
            } else {
                escritores::conFacturaPropia(s, k, QStringLiteral("R"));
                k.registrosQueCuentan(s, QStringLiteral("R"));
            }
            continue;
        }
        s << t(kColumnasUsuario);
        const QString tipo = tipoDeLaRemision(k, r.porFactura ? QStringLiteral("F") : QStringLiteral("R"));
        escritores::desdeServicio(s, t(r.tabla), r.porFactura, k, tipo);
        if (!r.porFactura)
            s << tipo;
        const QString persona =
            QStringLiteral("U.Tipo_Documento = R.%1 AND U.Num_Documento = R.%2 AND U.Remision = R.Remision")
                .arg(t(r.tipoDoc), t(r.numDoc));
        if (porRemision) {
            s << u" JOIN (";
            s.agregar(usuariosDeLasRemisiones(k, r));
            s << u") U ON " << persona << u" WHERE 1 = 1";
        } else {
            s << k.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"), persona) << u" WHERE 1 = 1";
            k.origenYTipo(s, QStringLiteral("U"));
            k.entidad(s, QStringLiteral("U.Cod_EAS"));
        }
        k.periodo(s, t(r.fecha));
        k.lugar(s, QStringLiteral("R.Cod_IPS"));
        // The invoices that drive are of the lines' place too.
        if (r.porFactura)
            k.lugar(s, QStringLiteral("F.Cod_IPS"));
        if (!porRemision) {
            k.tipoUsuario(s);
            k.almacenados(s, QStringLiteral("U"));
        }
        // The persons of the lines written: a line goes with its invoice
        // under its own remission.
        if (r.item == kItemAM || r.item == kItemAT) {
            k.almacenados(s, QStringLiteral("F"));
            k.copiaQueCuenta(s, QStringLiteral("F"));
        } else {
            escritores::conFacturaPropia(s, k, QStringLiteral("R"));
            k.registrosQueCuentan(s, QStringLiteral("R"));
        }
    }
    if (s.vacia())
        return s;
    if (porPersona) {
        Sentencia personas(QStringLiteral("SELECT DISTINCT ") + t(kColumnasUsuario).mid(7) + u'(');
        personas.agregar(s);
        personas << u") P"
                 << k.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                  QStringLiteral("U.Tipo_Documento = P.TD AND U.Num_Documento = P.ND AND "
                                                 "U.Remision = P.RM"),
                                  true)
                 << u" WHERE 1 = 1";
        k.origenYTipo(personas, QStringLiteral("U"));
        k.entidad(personas, QStringLiteral("U.Cod_EAS"));
        k.tipoUsuario(personas);
        k.almacenados(personas, QStringLiteral("U"));
        s = personas;
    }
    Sentencia envuelta = escritores::comoTablaX(s);
    if (porRemision) {
        // Every row is a user of the entity who meets the option: without
        // one, found through the entity's index, the period's lines and
        // their remissions' users are not read at all.
        envuelta << u" WHERE EXISTS (SELECT 1 FROM Rips_Usuario U WHERE 1 = 1";
        k.entidad(envuelta, QStringLiteral("U.Cod_EAS"));
        k.origenYTipo(envuelta, QStringLiteral("U"));
        k.tipoUsuario(envuelta);
        k.almacenados(envuelta, QStringLiteral("U"));
        envuelta << u")";
    }
    k.ordenar(envuelta, escritores::de("X", {tx("Tipo_Documento"), tx("Num_Documento"), tx("Remision"),
                                             tx("Tipo_Usuario"), vl("Edad"), vl("Tipo_Edad"), tx("Sexo"),
                                             tx("Cod_Departamento"), tx("Cod_Municipio"), tx("Zona"),
                                             vl("Tipo_Afiliado"), tx("Cod_Ocupacion"), tx("Cod_EAS"),
                                             tx("Primer_Apellido"), tx("Segundo_Apellido"), tx("Primer_Nombre"),
                                             tx("Segundo_Nombre")}));
    return envuelta;
}

DescripcionArchivo usuarios()
{
    DescripcionArchivo d = base(kItemUS, "US", QStringLiteral("Realizando Exportación de Usuarios..."),
                                QStringLiteral("Usuarios"));
    d.sentencia = sentenciaUsuarios;
    d.unaLineaPorPersona = true;
    d.asegurador = {entidad(), c("Tipo_Documento", F::Recortado), c("Num_Documento"), c("Tipo_Usuario"),
                    c("Tipo_Afiliado", F::VacioSiCero), c("Cod_Ocupacion", F::VacioSiCero), c("Edad"),
                    c("Tipo_Edad"), c("Sexo"), c("Cod_Departamento"), c("Cod_Municipio"), c("Zona")};
    d.prestador = {c("Tipo_Documento", F::Recortado), c("Num_Documento"), c("Cod_EAS"), c("Tipo_Usuario"),
                   c("Primer_Apellido"), c("Segundo_Apellido"), c("Primer_Nombre"), c("Segundo_Nombre"),
                   c("Edad"), c("Tipo_Edad"), c("Sexo"), c("Cod_Departamento"), c("Cod_Municipio"), c("Zona")};
    return d;
}

DescripcionArchivo consulta()
{
    DescripcionArchivo d = base(kItemAC, "AC", QStringLiteral("Realizando Exportación de Consulta ..."),
                                QStringLiteral("Consulta"));
    PorDetalle(d, {"Rips_Consulta",
                   "Fecha_Consulta",
                   {tx("Tipo_Documento"), tx("Num_Documento"), vl("Fecha_Consulta"), tx("Cod_Consulta"),
                    tx("Remision"), tx("Num_Autorizacion"), vl("Finalidad_Consulta"), vl("Causa_Externa"),
                    tx("Cod_Dx_Principal"), tx("Cod_Dx_Relacionado1"), tx("Cod_Dx_Relacionado2"),
                    tx("Cod_Dx_Relacionado3"), vl("Tipo_Dx_Principal"), vl("Valor_Consulta"),
                    vl("Valor_Copago"), vl("Neto_Pagar")}});
    const QList<Campo> comun = {c("Cod_Consulta"), c("Finalidad_Consulta", F::DosDigitos),
                                c("Causa_Externa", F::DosDigitos), c("Cod_Dx_Principal"), c("Cod_Dx_Relacionado1"),
                                c("Cod_Dx_Relacionado2"), c("Cod_Dx_Relacionado3"), c("Tipo_Dx_Principal"),
                                c("Valor_Consulta"), c("Valor_Copago"), c("Neto_Pagar")};
    d.prestador = QList<Campo>{c("Num_Factura"), c("Cod_IPS", F::Institucion), c("Tipo_Documento"),
                               c("Num_Documento"), c("Fecha_Consulta", F::Fecha), c("Num_Autorizacion")}
                  + comun;
    d.asegurador = QList<Campo>{entidad(), c("Cod_IPS", F::Institucion), c("Num_Factura"), c("Tipo_Documento"),
                                c("Num_Documento"), c("Fecha_Consulta", F::Fecha)}
                   + comun;
    return d;
}

} // namespace

namespace {

std::array<DescripcionArchivo, kNumItems> crearTodas()
{
    std::array<DescripcionArchivo, kNumItems> d;
    d[kItemUS] = usuarios();
    d[kItemAC] = consulta();
    AgregarEscritoresServicios(d);
    return d;
}

} // namespace

const DescripcionArchivo *Descripcion(ItemArchivo item)
{
    static const std::array<DescripcionArchivo, kNumItems> todas = crearTodas();
    const DescripcionArchivo &d = todas.at(item);
    return d.sentencia ? &d : nullptr;
}

const QList<ItemArchivo> &OrdenEjecucion()
{
    static const QList<ItemArchivo> orden = {kItemUS, kItemAC, kItemAP, kItemAU, kItemAH, kItemAN,
                                             kItemAM, kItemAF, kItemAD, kItemAT, kItemAX};
    return orden;
}

} // namespace norvane
