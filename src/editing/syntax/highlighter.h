#pragma once
// One highlighter of the registry: its names, filter and OEM tag, its lexer
// and the attributes (colours and font style per storage name) that all
// editors using it share.
//
// Invariants:
// - attributes() and attributeList() have the same entries in the same order.
// - Colours are colour numbers; clNone stands for the editor's own colour.
// - Every editor gets a lexer of its own from createLexer(), so that one
//   editor's font or colours never leak into another; changing an attribute
//   emits attributesChanged() and every editor re-applies them.

#include "color_theme.h"
#include "lexers/lexer_attributes.h"
#include "syn_file.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

class QsciLexer;

class THighlighter : public QObject
{
    Q_OBJECT
public:
    THighlighter(const QString &component, const QString &displayName, const QString &filter,
                 int tag, QObject *parent);

    QString componentName() const { return m_component; }
    QString displayName() const { return m_displayName; }
    QString filter() const { return m_filter; }
    int Tag() const { return m_tag; }

    // The registry's own lexer; nullptr only when no lexer serves the component.
    QsciLexer *lexer() const { return m_lexer; }
    // The lexer gives fold levels, so the editor can fold its blocks.
    bool folds() const;
    const LexerAttributeList &attributeList() const { return m_attributeList; }
    const QList<SynAttributeStyle> &attributes() const { return m_attributes; }

    // Storage name of the attribute a style belongs to; empty when none.
    QString attributeOfStyle(int style) const;
    // Index into attributes() by storage name, -1 when there is none.
    int attributeIndex(const QString &storageName) const;
    void setAttribute(int index, const SynAttributeStyle &value);
    // Puts back the theme's own colours (the dark ones are derived from the
    // standard ones); the caller loads the theme's colour file afterwards.
    void resetToTheme(zv::ColorTheme theme);

    // A new lexer of the same kind, owned by parent, styled by applyTo().
    QsciLexer *createLexer(QObject *parent) const;
    // Gives every style of lexer the font family and size of base, the font
    // style and colours of its attribute; clNone stands for fore / back.
    void applyTo(QsciLexer *lexer, const QFont &base, const QColor &fore, const QColor &back) const;

    bool loadFromFile(const QString &path);
    void saveToFile(const QString &path) const;

signals:
    void attributesChanged();

private:
    void restyleOwnLexer();

    QString m_component;
    QString m_displayName;
    QString m_filter;
    int m_tag;
    QsciLexer *m_lexer;
    LexerAttributeList m_attributeList;
    QList<SynAttributeStyle> m_attributes;
    QList<SynAttributeStyle> m_standardAttributes;
};
