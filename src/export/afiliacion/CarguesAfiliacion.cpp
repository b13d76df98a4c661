/*
 * Writes the affiliation exports: fixed-width records for subsidised heads and members, a
 * comma-separated list, and a novelty file made in three passes. registroSubsidiado describes the
 * record once; the head and member writers hand it to EscribirFilasFijas, and CargueNovARS
 * rearranges it for its third pass. CargueNovARS replaces the selection it was given with three
 * statements of its own, which share the values from criteriosNovedad. Changing the field list or
 * its order therefore changes more than one kind of file.
 */
#include "export/afiliacion/EscritorFijo.h"
#include "export/afiliacion/Escritores.h"

#include "db/Database.h"
#include "export/FormasCampo.h"

namespace norvane::afiliacion {

namespace {

const QString k01011900 = QStringLiteral("01/01/1900");
const QString k01101900 = QStringLiteral("01/10/1900");

// The subsidised affiliation record of heads (428 characters) and members
// (438): the same fields but four.
QList<CampoFijo> registroSubsidiado(bool cabeza)
{
    // The order of the list is the order in the file. Document type and number have to stay the
    // first two entries, because CargueNovARS cuts them off by position.
    QList<CampoFijo> c{
        {QStringLiteral("Tipo_Documento"), Forma::Derecha, 3},
        {QStringLiteral("Num_Documento"), Forma::Izquierda, 15},
        {QStringLiteral("Primer_Apellido"), Forma::Izquierda, 50},
        {QStringLiteral("Segundo_Apellido"), Forma::Izquierda, 50},
        {QStringLiteral("Primer_Nombre"), Forma::Izquierda, 30},
        {QStringLiteral("Segundo_Nombre"), Forma::Izquierda, 30},
        {QStringLiteral("Fecha_Nac"), Forma::Fecha10, 10, k01011900},
        {QStringLiteral("Tipo_Sexo"), Forma::Derecha, 1, std::nullopt, Regla::SinI},
        {QStringLiteral("Grupo_Etnico"), Forma::Derecha, 1, QStringLiteral("N"), Regla::VacioRecortado},
        // Variable width, as the recipient has always received it.
        {QStringLiteral("Nivel_Sisben"), Forma::ComoEsta, 0, QStringLiteral("0")},
    };
    // The score stands before Num_Ficha for members but after Fecha_Ficha for heads, so it is
    // added at one of two places.
    const CampoFijo puntaje{QStringLiteral("Puntaje_Sisben"), Forma::Derecha, 3};
    if (!cabeza)
        c << puntaje;
    c << CampoFijo{QStringLiteral("Num_Ficha"), Forma::Izquierda, 10}
      << CampoFijo{QStringLiteral("Fecha_Ficha"), Forma::Fecha10, 10, k01101900};
    if (cabeza)
        c << puntaje;
    c << CampoFijo{QStringLiteral("Tipo_Discapacidad"), Forma::Derecha, 1}
      << CampoFijo{QStringLiteral("Cod_Municipio"), Forma::Derecha, 5}
      << CampoFijo{QStringLiteral("Nombre_Localidad"), Forma::Izquierda, 50}
      << CampoFijo{QStringLiteral("Zona"), Forma::Izquierda, 1}
      << CampoFijo{QStringLiteral("Direccion"), Forma::Izquierda, 50}
      << CampoFijo{QStringLiteral("TELEFONO"), Forma::Izquierda, cabeza ? 15 : 7}
      << CampoFijo{QStringLiteral("FECHA_AFILIACION_SGSSS"), Forma::Fecha10, 10, k01101900}
      << CampoFijo{QStringLiteral("FECHA_AFILIACION_ARS"), Forma::Fecha10, 10, k01101900};
    if (cabeza)
        c << CampoFijo{QStringLiteral("Carnetizado"), Forma::Izquierda, 1, QStringLiteral("N")};
    c << CampoFijo{QStringLiteral("Fecha_Carnetizado"), Forma::Fecha10, 10}
      << CampoFijo{QStringLiteral("CLASE_AFILIACION"), Forma::Izquierda, 2}
      << CampoFijo{QStringLiteral("CODIGO_ENTIDAD_ANTERIOR"), Forma::Izquierda, 6};
    // CargueNovARS picks these three fields by the ending _CABEZA; a new column with that ending
    // would also enter its third pass.
    if (!cabeza)
        c << CampoFijo{QStringLiteral("TIPO_DOCUMENTO_CABEZA"), Forma::Derecha, 3}
          << CampoFijo{QStringLiteral("NUM_DOCUMENTO_CABEZA"), Forma::Izquierda, 15}
          << CampoFijo{QStringLiteral("RELACION_CABEZA"), Forma::Derecha, 1};
    c << CampoFijo{QStringLiteral("Estado"), Forma::Derecha, 2}
      << CampoFijo{QStringLiteral("Inicio_Periodo"), Forma::Fecha10, 10}
      << CampoFijo{QStringLiteral("Fin_Periodo"), Forma::Fecha10, 10}
      << CampoFijo{QStringLiteral("Num_Contrato"), Forma::Izquierda, 15}
      << CampoFijo{QStringLiteral("Cod_Nva_EAS"), Forma::Izquierda, 6}
      << CampoFijo{QStringLiteral("Num_Radicado"), Forma::Izquierda, 5}
      << CampoFijo{QStringLiteral("Cod_Nvo_Municipio"), Forma::Izquierda, 5};
    // Apart from Nivel_Sisben the head's widths add up to 427, and a level of one character makes
    // 428. Members have 8 less for TELEFONO and 1 less for Carnetizado, but 19 more for the head's
    // document and relation, which makes 438.
    return c;
}

} // namespace

void CargueSubsCabeza(EstadoExportacion &e)
{
    // The layout depends on nothing in the run, so it is built at the first call and kept.
    static const QList<CampoFijo> campos = registroSubsidiado(true);
    EscribirFilasFijas(e, campos);
}

void CargueSubsFamilia(EstadoExportacion &e)
{
    static const QList<CampoFijo> campos = registroSubsidiado(false);
    EscribirFilasFijas(e, campos);
}

// The number is the position in the list plus one: CC is 1, TI 2, CE 3 and RC 5. The empty fourth
// entry keeps RC at 5, and 4 is the answer for null, blank and unknown types. The comparison is
// exact after trimming, so 'cc' also gives 4.
QString NumeroTipoDocumento(const QVariant &tipo)
{
    const QString t = tipo.isNull() ? QString() : tipo.toString().trimmed();
    static const QStringList tipos{QStringLiteral("CC"), QStringLiteral("TI"), QStringLiteral("CE"), QString(),
                                   QStringLiteral("RC")};
    const qsizetype i = t.isEmpty() ? -1 : tipos.indexOf(t);
    return QString::number(i >= 0 ? i + 1 : 4);
}

void CarguePobE(EstadoExportacion &e)
{
    const Dialect &d = e.db.dialecto();
    auto texto = [&e](const char *c) { return FormatoCampos::comoTexto(e.seleccion.valor(QLatin1String(c))); };
    // A date as three values; a missing one is 01, 01, 1900.
    auto fecha = [&](const char *c) {
        // 5 March 1980 becomes 05,03,1980; the commas are part of the text, so one call fills
        // three columns.
        const QDate f = d.leerFecha(e.seleccion.valor(QLatin1String(c)));
        return f.isValid() ? QStringLiteral("%1,%2,%3")
                                 .arg(f.day(), 2, 10, QChar(u'0'))
                                 .arg(f.month(), 2, 10, QChar(u'0'))
                                 .arg(f.year(), 4, 10, QChar(u'0'))
                           : QStringLiteral("01,01,1900");
    };
    EscribirFilas(e, [&] {
        const QString municipio = texto("Codigo_Municipio");
        // Twenty entries make 24 columns, since each of the two dates brings three. A municipality
        // code of 05001 is split into 05 and 001.
        return QStringList{texto("Num_Ficha"),
                           texto("Num_Nucleo"),
                           texto("Num_Orden"),
                           NumeroTipoDocumento(e.seleccion.valor(QStringLiteral("Tipo_Doc"))),
                           texto("Num_Doc"),
                           texto("Primer_Nombre"),
                           texto("Segundo_Nombre"),
                           texto("Primer_Apellido"),
                           texto("Segundo_Apellido"),
                           fecha("Fecha_Nac"),
                           texto("Tipo_Sexo"),
                           fecha("Fecha_Ficha"),
                           QStringLiteral("0"),
                           texto("Tipo_Discapacidad"),
                           municipio.left(2),
                           municipio.mid(2, 3),
                           texto("Area"),
                           texto("Direccion"),
                           texto("Tipo_Afiliacion"),
                           QStringLiteral("0")}
            .join(u',');
    });
}

} // namespace norvane::afiliacion

namespace norvane::afiliacion {

namespace {

// Each state here has its branch in the first pass of CargueNovARS; one added only here would go
// out with a blank value and a message in the log.
const QString kEstadosNovedad = QStringLiteral("('CI','CR','CZ','TA','CD','NS','CS','CF','CE')");

// The novelty criteria of a pass: municipality, ARS, contract and the
// update dates, both days included.
QVariantList criteriosNovedad(const EstadoExportacion &e)
{
    const Dialect &d = e.db.dialecto();
    const CriteriosExportacion &c = e.criterios;
    // The order has to match the question marks in the three statements of CargueNovARS. The upper
    // limit is exclusive: with 31 March as last day the value is 1 April, so an update at any hour
    // of 31 March is included.
    return {c.codigoMunicipio(), c.codARS, c.textoContrato, d.valorFecha(c.fechaInicial),
            d.valorFecha(c.fechaFinal.addDays(1))};
}

QString blancos(int n)
{
    return QString(n, u' ');
}

} // namespace

void CargueNovARS(EstadoExportacion &e)
{
    FormatoExportacion f(e);
    const CriteriosExportacion &c = e.criterios;
    // Passes 2 and 3 take the ARS code from the criteria through this text, while pass 1 reads it
    // from the row.
    const QString ars6 = f.campo({QStringLiteral("Cod_ARS"), Forma::Derecha, 6}, c.codARS);

    // A date that was not chosen leaves ten blanks, so the fields behind it keep their place; the
    // passes still filter by the dates held in the criteria.
    const QString cabecera =
        f.campo({QStringLiteral("Cod_ARS"), Forma::Derecha, 6, QStringLiteral("000000")}, c.codARS) +
        (c.fechaInicialElegida ? FechaDiaMesAnio(c.fechaInicial) : blancos(10)) +
        (c.fechaFinalElegida ? FechaDiaMesAnio(c.fechaFinal) : blancos(10)) + c.codigoMunicipio() +
        f.campo({QStringLiteral("Num_Contrato"), Forma::Derecha, 15, QString(15, u'0')}, c.textoContrato) +
        f.campo({QStringLiteral("Num_Sticker_Minsalud"), Forma::Derecha, 10, QString(10, u'0')}, c.stickerContrato) +
        f.campo({QStringLiteral("Fecha_Contrato"), Forma::Fecha10, 10},
                QDate::fromString(c.fechaContrato, QStringLiteral("dd/MM/yyyy")));
    e.escribirSinContar(cabecera + QStringLiteral("00000000001"));
    e.escribirSinContar(cabecera + QStringLiteral("O0000000000"));

    const CampoFijo numeroDoc{QStringLiteral("Num_Documento"), Forma::Derecha, 15, QString(15, u'0')};
    const CampoFijo fechaAct{QStringLiteral("Fecha_Actualizacion"), Forma::Fecha10, 10};
    // Both helpers look at e.seleccion when they are called, so they follow the result that the
    // current pass has put there.
    auto valor = [&e](const QString &col) { return e.seleccion.valor(col); };
    auto campo = [&](const CampoFijo &cf) { return f.campo(cf, valor(cf.columna), e.consecutivo); };
    // Lines of this writer are counted exported only: nothing counts as read.
    auto escribirPasada = [&](const SentenciaExportacion &s, const std::function<QString()> &linea) {
        // The old result goes first: releasing it on a server connection
        // would discard the rows of the new one.
        e.seleccion = Seleccion();
        e.seleccion = Seleccion(e.db, s, "novedades");
        // A pass without rows writes nothing and the next one still runs. The line counter goes on
        // across passes: after three lines in the first, the second begins at 4.
        while (!e.seleccion.fin()) {
            e.escribir(linea());
            e.seleccion.siguiente();
            e.avanzar();
        }
    };

    // Each pass in the order of the update dates, the same on every engine.
    // 1: the novelties in one of the nine states, with their affiliate.
    SentenciaExportacion novedades(
        QStringLiteral("Select S.*, N.Estado AS Estado_Novedad, N.Tipo_Documento AS Tipo_Documento_Novedad, "
                       "N.Num_Documento AS Num_Documento_Novedad from Subsidiado_Vigente S, Subsidiado_No_Vigente N "
                       "where S.Consecutivo_Subsidiado=N.Consecutivo_Subsidiado And N.Cod_Municipio=? And "
                       "N.Cod_ARS=? And N.Num_Contrato=? And N.Fecha_Actualizacion>=? And N.Fecha_Actualizacion<? "
                       "And N.Estado IN ") +
        kEstadosNovedad + QStringLiteral(" ORDER BY N.Fecha_Actualizacion, S.Consecutivo_Subsidiado"));
    novedades.agregar({}, criteriosNovedad(e));
    escribirPasada(novedades, [&]() -> QString {
        // S.* brings an Estado of its own, so the novelty's state, document type and number are
        // read under their aliases.
        const QString estado = valor(QStringLiteral("Estado_Novedad")).toString();
        // The field width and resto have to add up to 18, the width of the value part: 5 and 13, 1
        // and 17, or 10 and 8. CI reaches it with 3 and 15, TA with its leading digit.
        auto seguido = [&](const CampoFijo &cf, int resto) -> QString { return campo(cf) + blancos(resto); };
        QString dato;
        if (estado == QStringLiteral("CI"))
            dato = campo({QStringLiteral("Tipo_Documento"), Forma::Derecha, 3}) +
                   campo({QStringLiteral("Num_Documento"), Forma::Derecha, 15});
        else if (estado == QStringLiteral("CR"))
            dato = seguido({QStringLiteral("Cod_Nvo_Municipio"), Forma::Derecha, 5}, 13);
        else if (estado == QStringLiteral("CZ"))
            dato = seguido({QStringLiteral("Zona"), Forma::Izquierda, 1}, 17);
        else if (estado == QStringLiteral("TA"))
            dato = valor(QStringLiteral("RELACION_CABEZA")).toString() == QStringLiteral("F")
                       ? QString(QStringLiteral("1") + blancos(17))
                       : QString(QStringLiteral("2") + seguido({QStringLiteral("RELACION_CABEZA"), Forma::Derecha, 1}, 16));
        else if (estado == QStringLiteral("CD"))
            dato = seguido({QStringLiteral("Tipo_Discapacidad"), Forma::Izquierda, 1}, 17);
        else if (estado == QStringLiteral("NS"))
            dato = seguido({QStringLiteral("Nivel_Sisben"), Forma::Izquierda, 1}, 17);
        else if (estado == QStringLiteral("CS"))
            dato = seguido({QStringLiteral("Num_Ficha"), Forma::Derecha, 10}, 8);
        else if (estado == QStringLiteral("CF"))
            dato = seguido({QStringLiteral("Fecha_Ficha"), Forma::Fecha10, 10}, 8);
        else if (estado == QStringLiteral("CE"))
            dato = blancos(18);
        else {
            // A state written otherwise than the nine keeps the line's width.
            dato = blancos(18);
            // This can be reached despite the IN list: a database that compares without regard to
            // case accepts 'ci', while the comparisons above are exact. The row number is the line
            // counter, which leaves out the two header lines.
            e.monitor.lineaPaso(QStringLiteral("   Novedad con estado desconocido '%1' en la fila %2: valor en blanco")
                                    .arg(estado)
                                    .arg(e.consecutivo));
        }
        // The widths are 6, 3, 15, 2, 18 and 10, so a line has 54 characters; the lines of the
        // second pass add up to the same.
        return campo({QStringLiteral("Cod_ARS"), Forma::Derecha, 6}) +
               campo({QStringLiteral("Tipo_Documento_Novedad"), Forma::Derecha, 3}) +
               campo({QStringLiteral("Num_Documento_Novedad"), Forma::Derecha, 15, QString(15, u'0')}) +
               f.campo({QStringLiteral("Estado"), Forma::Derecha, 2}, estado) + dato + campo(fechaAct);
    });

    // 2: affiliates entering, moved, unified or dead, and transfers.
    const QString filtro = QStringLiteral("Cod_Municipio=? And Cod_ARS=? And Num_Contrato=? And Fecha_Actualizacion>=? "
                                          "And Fecha_Actualizacion<? ");
    // The brackets around the OR conditions keep them under the filter; without them, AND would
    // bind first and rows of other municipalities or contracts would come in.
    SentenciaExportacion movimientos(
        QStringLiteral("Select Estado, Tipo_Documento, Num_Documento, Cod_Nva_EAS, Fecha_Actualizacion From "
                       "Subsidiado_Vigente Where ") +
        filtro +
        QStringLiteral("And (Estado='IC' or Clase_Afiliacion='TS' or Estado='RM' or Estado='UF' or Estado='DA') "
                       "ORDER BY Fecha_Actualizacion, Consecutivo_Subsidiado"));
    movimientos.agregar({}, criteriosNovedad(e));
    escribirPasada(movimientos, [&]() -> QString {
        const QString estado = valor(QStringLiteral("Estado")).toString();
        return ars6 + campo({QStringLiteral("Tipo_Documento"), Forma::Derecha, 3}) + campo(numeroDoc) +
               campo({QStringLiteral("Estado"), Forma::Derecha, 2}) +
               (estado == QStringLiteral("TS") ? QString(campo({QStringLiteral("Cod_Nva_EAS"), Forma::Derecha, 6}) + blancos(12))
                                               : blancos(18)) +
               campo(fechaAct);
    });

    // 3: the new affiliates, with their whole record.
    static const QList<CampoFijo> registro = [] {
        // Type and number are cut off because the line writes them itself, ahead of the text NC.
        QList<CampoFijo> r = registroSubsidiado(true).mid(2);
        const QList<CampoFijo> miembros = registroSubsidiado(false);
        qsizetype i = 0;
        // The search has no end check and relies on this column being in the head record.
        while (r.at(i).columna != QStringLiteral("CODIGO_ENTIDAD_ANTERIOR"))
            ++i;
        // The search stops at index 22, so the member fields go in at 23, 24 and 25 and keep their
        // own order. The list then adds up to 429 characters with a level of one character.
        for (const CampoFijo &m : miembros)
            if (m.columna.endsWith(QStringLiteral("_CABEZA")))
                r.insert(++i, m);
        return r;
    }();
    // The conditions of the passes can overlap: a row with Estado 'IC' and Clase_Afiliacion 'NC'
    // gets a line in the second pass and another one here.
    SentenciaExportacion nuevos(QStringLiteral("Select * From Subsidiado_Vigente Where ") + filtro +
                                QStringLiteral("And Clase_Afiliacion='NC' ORDER BY Fecha_Actualizacion, Consecutivo_Subsidiado"));
    nuevos.agregar({}, criteriosNovedad(e));
    escribirPasada(nuevos, [&]() -> QString {
        // ARS code, document and NC take 26 characters, and the fields of registro follow
        // directly.
        return ars6 + campo({QStringLiteral("Tipo_Documento"), Forma::Derecha, 3}) + campo(numeroDoc) +
               QStringLiteral("NC") + f.lineaFila(registro);
    });
}

} // namespace norvane::afiliacion
