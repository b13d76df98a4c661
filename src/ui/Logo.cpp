/*
 * Draws the program's pictures with QPainter at the size the caller asks for, and loads the
 * entity's logo from a file. The emblem of logoNorvane is the base piece: fondoNorvane places it
 * beside the product name, and logoEntidad falls back to it. The measures in logoNorvane and
 * logoBrivanta are fractions of the side or height, so the drawings scale as a whole. QPixmap
 * needs the GUI application to exist before these functions are called.
 */
#include "ui/Logo.h"

#include "common/ArchivosBaseSqlite.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace norvane {

namespace {
const QColor kVerde(0x1b, 0x7a, 0x3e);
const QColor kVerdeClaro(0x4c, 0xb0, 0x6a);
} // namespace

QPixmap logoNorvane(int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, lado, lado);
    g.setColorAt(0, kVerdeClaro);
    g.setColorAt(1, kVerde);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, lado, lado), lado * 0.18, lado * 0.18);
    // A white "N" with a small health cross in its upper right corner.
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(lado * 0.72));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, lado * 0.02, lado * 0.92, lado), Qt::AlignCenter, QStringLiteral("N"));
    // Centre, half thickness and half length of the cross. With lado 100 they are 78, 5 and 13:
    // the bars are 10 by 26 and 26 by 10, both centred at (78, 23), since 55 is taken off the
    // height.
    const qreal c = lado * 0.78, b = lado * 0.05, l = lado * 0.13;
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(c - b, c - l - lado * 0.55, 2 * b, 2 * l));
    p.drawRect(QRectF(c - l, c - b - lado * 0.55, 2 * l, 2 * b));
    return pm;
}

QPixmap fondoNorvane()
{
    const int ancho = 470, alto = 170;
    QPixmap pm(ancho, alto);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 140 pixel emblem leaves 15 pixels free above and below in a height of 170.
    p.drawPixmap(0, 15, logoNorvane(140));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(56);
    p.setFont(f);
    p.setPen(kVerde);
    p.drawText(QRect(160, 20, ancho - 160, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Norvane"));
    f.setBold(false);
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(QRect(162, 100, ancho - 160, 50), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Módulo Administrador de RIPS"));
    return pm;
}

QPixmap logoBrivanta(int alto)
{
    const int ancho = alto * 3;
    QPixmap pm(ancho, alto);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawEllipse(QRectF(alto * 0.1, alto * 0.2, alto * 0.6, alto * 0.6));
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    // Drawn second, so it covers the blue circle where they overlap: with alto 100 they span 10 to
    // 70 and 35 to 95.
    p.drawEllipse(QRectF(alto * 0.35, alto * 0.2, alto * 0.6, alto * 0.6));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(int(alto * 0.42));
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    p.drawText(QRectF(alto * 1.05, 0, ancho - alto * 1.05, alto), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Brivanta"));
    return pm;
}

QPixmap logoEntidad(const QString &ruta, int lado)
{
    // The settings file is edited by hand: a picture path that names a file
    // of the open database is not read (see common/ArchivosBaseSqlite.h).
    QPixmap pm;
    // The order matters: load opens the file only after the path has passed both tests. A 400 by
    // 200 picture with lado 100 becomes 100 by 50, so the result need not be square.
    if (!ruta.trimmed().isEmpty() && !EsArchivoDeBaseSqlite(ruta.trimmed()) && pm.load(ruta.trimmed()))
        return pm.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return logoNorvane(lado);
}

} // namespace norvane
