#pragma once

#include "db/Dialect.h"
#include "export/DescripcionArchivo.h"

#include <array>

namespace norvane {

// What the writer descriptions share (not part of the export's interface).
namespace escritores {

inline Campo c(const char *columna, Forma forma = Forma::Guardado)
{
    return Campo{QString::fromLatin1(columna), forma};
}

inline Campo entidad()
{
    return Campo{{}, Forma::Entidad};
}

inline QString t(const char *s)
{
    return QString::fromLatin1(s);
}

// A description with its file letters and the texts of the frame.
inline DescripcionArchivo base(ItemArchivo item, const char *letras, const QString &inicio, const QString &cierre)
{
    DescripcionArchivo d;
    d.item = item;
    d.letras = t(letras);
    d.textoInicio = inicio;
    d.palabraCierre = cierre;
    return d;
}

// Order keys: a text column (byte by byte) and a number or date column.
inline ClaveOrden tx(const char *columna)
{
    return ClaveOrden{t(columna), true};
}

inline ClaveOrden vl(const char *columna)
{
    return ClaveOrden{t(columna), false};
}

// The keys on the columns of one table alias.
inline QList<ClaveOrden> de(const char *alias, const QList<ClaveOrden> &claves)
{
    QList<ClaveOrden> r;
    for (const ClaveOrden &c : claves)
        r << ClaveOrden{t(alias) + u'.' + c.expresion, c.texto};
    return r;
}

// The statement as the derived table X, whose order may take expressions as
// keys where a DISTINCT or a UNION refuses them.
inline Sentencia comoTablaX(const Sentencia &s)
{
    Sentencia x(QStringLiteral("SELECT * FROM ("));
    x.agregar(s);
    x << u") X";
    return x;
}

// "EXISTS (...)": a stored invoice of the line on alias, under the line's
// own remission (propia) or under any; with enFactura, the period and the
// entity of the criteria on that invoice, a copy that counts.
inline Sentencia facturaDe(const Condiciones &k, const QString &alias, bool propia, bool enFactura)
{
    Sentencia s(QStringLiteral(
                    "EXISTS (SELECT 1 FROM Rips_Servicios_Facturados F WHERE F.Num_Factura = %1.Num_Factura "
                    "AND F.Cod_IPS = %1.Cod_IPS")
                    .arg(alias));
    if (propia)
        s << u" AND F.Remision = " << alias << u".Remision";
    if (enFactura) {
        k.periodo(s, QStringLiteral("F.Fecha_Inicio"));
        k.entidad(s, QStringLiteral("F.Cod_EAS"));
        k.copiaQueCuenta(s, QStringLiteral("F"));
    }
    k.almacenados(s, QStringLiteral("F"));
    s << u")";
    return s;
}

// The distinct `columnas` of the stored invoices F of the period, entity
// and place, copies that count. The lines' place is their invoice's: asked
// of the invoices too, or every invoice of the period looks its lines up
// for one provider.
inline Sentencia facturasDelPeriodo(const Condiciones &k, const QString &columnas)
{
    Sentencia s(QStringLiteral("SELECT DISTINCT ") + columnas + QStringLiteral(" FROM Rips_Servicios_Facturados F WHERE 1 = 1"));
    k.periodo(s, QStringLiteral("F.Fecha_Inicio"));
    k.entidad(s, QStringLiteral("F.Cod_EAS"));
    k.lugar(s, QStringLiteral("F.Cod_IPS"));
    k.almacenados(s, QStringLiteral("F"));
    k.copiaQueCuenta(s, QStringLiteral("F"));
    return s;
}

// "(SELECT DISTINCT ...) K": the keys of the stored invoices of the
// period and entity, each once, for a FROM clause to drive from. A line
// joined to K on its invoice key under its own remission meets the same
// rows as facturaDe(k, alias, true, true), found by the invoice's date
// index instead of one look-up per line ever stored.
inline Sentencia clavesFacturas(const Condiciones &k)
{
    Sentencia s(QStringLiteral("("));
    s.agregar(facturasDelPeriodo(k, QStringLiteral("F.Cod_IPS, F.Num_Factura, F.Remision")));
    s << u") K";
    return s;
}

// The service table as R: read by itself, or, where its lines have no date
// of their own, reached from the period's invoices F through the invoice's
// index. `trasF` goes right after the invoices, before their lines.
inline void desdeServicio(Sentencia &s, const QString &tabla, bool porFactura, const Condiciones &k,
                          const QString &trasF = QString())
{
    if (porFactura)
        s << u"Rips_Servicios_Facturados F" << trasF
          << k.unirPorFila(tabla, QStringLiteral("R"),
                           QStringLiteral("R.Num_Factura = F.Num_Factura AND R.Cod_IPS = F.Cod_IPS "
                                          "AND R.Remision = F.Remision"));
    else
        s << tabla << u" R";
}

// "<alias>.Remision [NOT] IN (...)", the remissions as bound values.
inline void remisionEn(Sentencia &s, const QString &alias, const QStringList &remisiones, bool negada)
{
    QStringList marcas;
    s << alias << (negada ? u".Remision NOT IN (" : u".Remision IN (");
    for (const QString &r : remisiones) {
        marcas << QStringLiteral("?");
        s.valor(r);
    }
    s << marcas.join(QStringLiteral(", ")) << u")";
}

// " AND ...": the line on alias has its invoice stored under its own
// remission. Only the lines of the remissions that may lack it are looked
// up; when none may, nothing is added.
inline void conFacturaPropia(Sentencia &s, const Condiciones &k, const QString &alias)
{
    const std::optional<QStringList> &dudosas = k.criterios().remisionesSinFactura;
    if (dudosas && dudosas->isEmpty())
        return;
    s << u" AND (";
    if (dudosas) {
        remisionEn(s, alias, *dudosas, true);
        s << u" OR ";
    }
    s.agregar(facturaDe(k, alias, true, false));
    s << u")";
}

// " AND ...": the line on alias has no invoice stored under its own
// remission. False, with nothing added, when no line may lack it: the lines
// left out so need no count.
inline bool sinFacturaPropia(Sentencia &s, const Condiciones &k, const QString &alias)
{
    const std::optional<QStringList> &dudosas = k.criterios().remisionesSinFactura;
    if (dudosas) {
        if (dudosas->isEmpty())
            return false;
        s << u" AND ";
        remisionEn(s, alias, *dudosas, false);
    }
    s << u" AND NOT ";
    s.agregar(facturaDe(k, alias, true, false));
    return true;
}

// " WHERE ...", for a statement to go on with " AND ...": a user row meets
// `usuario` (a condition on Rips_Usuario U and the line before it). Looked
// up for each line by EXISTS; with `unaVezPorPersona`, where each look-up
// is forced one by one (PostgreSQL with a period), joined instead as one
// row that says a user is there, looked up once for each person of the
// lines. Neither form repeats a line for a person stored twice.
inline void conUsuario(Sentencia &s, const Condiciones &k, const Sentencia &usuario, bool unaVezPorPersona)
{
    const QString hay = unaVezPorPersona && k.buscaCadaFila()
                            ? k.dialecto().hayPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"), usuario.sql())
                            : QString();
    if (hay.isEmpty()) {
        s << u" WHERE EXISTS (SELECT 1 FROM Rips_Usuario U WHERE ";
        s.agregar(usuario);
        s << k.buscarPorFila() << u")";
        return;
    }
    Sentencia unida(hay);
    for (const QVariant &v : usuario.valores())
        unida.valor(v);
    s.agregar(unida);
    s << u" WHERE 1 = 1";
}

// The lines a statement would write but for their invoice, by remission:
// "SELECT <alias>.Remision, COUNT(*)" over the tables and conditions given.
inline Sentencia porRemision(const QString &alias, const Sentencia &desde)
{
    Sentencia s(QStringLiteral("SELECT %1.Remision, COUNT(*) ").arg(alias));
    s.agregar(desde);
    s << u" GROUP BY " << alias << u".Remision ORDER BY " << alias << u".Remision";
    return s;
}

} // namespace escritores

// A service table with a user row of the same person and remission and its
// invoice under that remission: the statement shape of consultations, procedures, emergencies,
// hospitalisation and new-borns.
struct Detalle
{
    const char *tabla;
    const char *fecha; // column of the period
    // Ordering after institution and invoice: the person, the service and the
    // remission, then every other column the lines show, so that two rows
    // tie only when their lines are the same.
    QList<ClaveOrden> orden;
    const char *tipoDoc = "Tipo_Documento";
    const char *numDoc = "Num_Documento";
};

// sinFactura: the count by remission of the lines left out because their
// invoice is not stored under their own remission.
Sentencia SentenciaDetalle(const Detalle &d, const Condiciones &k, bool sinFactura = false);
// The description's two statements, from SentenciaDetalle.
void PorDetalle(DescripcionArchivo &desc, Detalle d);

// The service files: AP, AU, AH, AN, AM, AF, AD, AT and AX.
void AgregarEscritoresServicios(std::array<DescripcionArchivo, kNumItems> &d);

} // namespace norvane
