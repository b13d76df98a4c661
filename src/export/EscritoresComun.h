#pragma once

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

} // namespace escritores

// A service table joined to the user row of the same person and remission:
// the statement shape of consultations, procedures, emergencies,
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

Sentencia SentenciaDetalle(const Detalle &d, const Condiciones &k);
std::function<Sentencia(const Condiciones &, const SeleccionArchivos &)> PorDetalle(Detalle d);

// The service files: AP, AU, AH, AN, AM, AF, AD, AT and AX.
void AgregarEscritoresServicios(std::array<DescripcionArchivo, kNumItems> &d);

} // namespace norvane
