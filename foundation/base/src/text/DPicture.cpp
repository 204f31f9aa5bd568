// Input pictures: the picture is parsed into alternatives of element sequences,
// then the input is matched against them from its start. Every alternative works
// on its own copy of the input, since matching writes capitals and fixed
// characters back into it.

#include <kernix/DPicture.h>

#include <memory>
#include <vector>

namespace {

enum class Result { Complete, Incomplete, Empty, Error, Invalid };

struct Element;
using Sequence = std::vector<Element>;
using Alternatives = std::vector<Sequence>;

struct Element
{
    enum Kind { Digit, Letter, UpperLetter, Any, UpperAny, Fixed, Optional, Group, Repeat };
    Kind kind = Fixed;
    QChar fixed;
    int count = -1; // Repeat: the count, -1 for any
    int pictureStart = 0; // where the element starts in the picture
    std::shared_ptr<Alternatives> group; // Optional and Group
    std::shared_ptr<Element> repeated; // Repeat
};

bool validPicture(const QString& picture)
{
    int square = 0;
    int curly = 0;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char(';')) {
            if (i + 1 >= picture.size())
                return false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('*') && i + 1 >= picture.size())
            return false;
        if (c == QLatin1Char('['))
            ++square;
        else if (c == QLatin1Char(']') && --square < 0)
            return false;
        else if (c == QLatin1Char('{'))
            ++curly;
        else if (c == QLatin1Char('}') && --curly < 0)
            return false;
    }
    return square == 0 && curly == 0;
}

class Parser
{
public:
    explicit Parser(const QString& picture)
        : m_picture(picture)
    {
    }

    bool Parse(Alternatives& result)
    {
        result = ParseAlternatives(QChar());
        return m_ok && m_pos == m_picture.size();
    }

private:
    Alternatives ParseAlternatives(QChar close)
    {
        Alternatives alternatives;
        // Groups nest no deeper than a picture can sensibly need, so that a
        // picture from outside cannot exhaust the stack.
        if (++m_depth > 64) {
            m_ok = false;
            return alternatives;
        }
        alternatives.push_back(Sequence());
        while (m_ok && m_pos < m_picture.size()) {
            const QChar c = m_picture.at(m_pos);
            if (!close.isNull() && c == close) {
                ++m_pos;
                --m_depth;
                return alternatives;
            }
            if (c == QLatin1Char(',')) {
                ++m_pos;
                alternatives.push_back(Sequence());
                continue;
            }
            if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
                m_ok = false; // a closing bracket of the other kind
                return alternatives;
            }
            alternatives.back().push_back(ParseElement());
        }
        if (!close.isNull())
            m_ok = false;
        return alternatives;
    }

    Element ParseElement()
    {
        Element e;
        e.pictureStart = int(m_pos);
        if (m_pos >= m_picture.size()) {
            m_ok = false;
            return e;
        }
        const QChar c = m_picture.at(m_pos++);
        switch (c.unicode()) {
        case '#':
            e.kind = Element::Digit;
            break;
        case '?':
            e.kind = Element::Letter;
            break;
        case '&':
            e.kind = Element::UpperLetter;
            break;
        case '@':
            e.kind = Element::Any;
            break;
        case '!':
            e.kind = Element::UpperAny;
            break;
        case ';':
            e.kind = Element::Fixed;
            if (m_pos >= m_picture.size())
                m_ok = false;
            else
                e.fixed = m_picture.at(m_pos++);
            break;
        case '*': {
            if (++m_depth > 64) {
                m_ok = false;
                return e;
            }
            e.kind = Element::Repeat;
            qsizetype digits = m_pos;
            while (
                digits < m_picture.size() && m_picture.at(digits).isDigit() && digits - m_pos < 6)
                ++digits;
            if (digits > m_pos)
                e.count = m_picture.mid(m_pos, digits - m_pos).toInt();
            m_pos = digits;
            e.repeated = std::make_shared<Element>(ParseElement());
            --m_depth;
            break;
        }
        case '[':
            e.kind = Element::Optional;
            e.group = std::make_shared<Alternatives>(ParseAlternatives(QLatin1Char(']')));
            break;
        case '{':
            e.kind = Element::Group;
            e.group = std::make_shared<Alternatives>(ParseAlternatives(QLatin1Char('}')));
            break;
        default:
            e.kind = Element::Fixed;
            e.fixed = c;
            break;
        }
        return e;
    }

    const QString& m_picture;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_ok = true;
};

// The state of one attempt: the input as this attempt has rewritten it, the next
// input position and the picture position where matching stopped.
struct State
{
    QString input;
    qsizetype pos = 0;
    int stop = -1;
};

Result matchAlternatives(const Alternatives& alternatives, State& state);

// Whether a single-character element takes the character (rewritten in place).
bool takeCharacter(const Element& e, QChar& c)
{
    switch (e.kind) {
    case Element::Digit:
        return c.isDigit();
    case Element::Letter:
        return c.isLetter();
    case Element::UpperLetter:
        if (!c.isLetter())
            return false;
        c = c.toUpper();
        return true;
    case Element::Any:
        return true;
    case Element::UpperAny:
        c = c.toUpper();
        return true;
    case Element::Fixed:
        if (c.toCaseFolded() == e.fixed.toCaseFolded() || c == QLatin1Char(' ')) {
            c = e.fixed;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool onlyOptional(const Sequence& sequence, size_t from)
{
    for (size_t i = from; i < sequence.size(); ++i) {
        const Element& e = sequence[i];
        if (e.kind == Element::Optional)
            continue;
        if (e.kind == Element::Repeat && e.count < 0)
            continue;
        return false;
    }
    return true;
}

Result matchSequence(const Sequence& sequence, State& state)
{
    const qsizetype start = state.pos;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const Element& e = sequence[i];
        if (state.pos >= state.input.size()) {
            state.stop = e.pictureStart;
            if (state.pos == start)
                return Result::Empty;
            return onlyOptional(sequence, i) ? Result::Complete : Result::Incomplete;
        }
        switch (e.kind) {
        case Element::Optional: {
            State attempt = state;
            const Result r = matchAlternatives(*e.group, attempt);
            if (r == Result::Incomplete) {
                state = attempt;
                return r;
            }
            if (r == Result::Complete)
                state = attempt;
            break; // an error passes the group over
        }
        case Element::Group: {
            State attempt = state;
            const Result r = matchAlternatives(*e.group, attempt);
            if (r != Result::Complete) {
                state = attempt;
                return r == Result::Empty ? Result::Incomplete : r;
            }
            state = attempt;
            break;
        }
        case Element::Repeat: {
            const Sequence one {*e.repeated};
            if (e.count >= 0) {
                for (int k = 0; k < e.count; ++k) {
                    State attempt = state;
                    const Result r = matchSequence(one, attempt);
                    const bool advanced = attempt.pos != state.pos;
                    state = attempt;
                    if (r == Result::Error)
                        return r;
                    if (r != Result::Complete)
                        return Result::Incomplete;
                    // An element that takes nothing would take nothing again.
                    if (!advanced)
                        break;
                }
            } else {
                while (state.pos < state.input.size()) {
                    State attempt = state;
                    if (matchSequence(one, attempt) != Result::Complete || attempt.pos == state.pos)
                        break;
                    state = attempt;
                }
            }
            break;
        }
        default: {
            QChar c = state.input.at(state.pos);
            if (!takeCharacter(e, c)) {
                state.stop = e.pictureStart;
                return Result::Error;
            }
            state.input[state.pos] = c;
            ++state.pos;
            break;
        }
        }
    }
    return Result::Complete;
}

Result matchAlternatives(const Alternatives& alternatives, State& state)
{
    bool haveIncomplete = false;
    State incomplete;
    for (const Sequence& sequence : alternatives) {
        State attempt = state;
        const Result r = matchSequence(sequence, attempt);
        if (r == Result::Complete) {
            if (haveIncomplete && incomplete.pos > attempt.pos)
                break;
            state = attempt;
            return Result::Complete;
        }
        if ((r == Result::Incomplete || r == Result::Empty) && !haveIncomplete) {
            haveIncomplete = true;
            incomplete = attempt;
        }
    }
    if (haveIncomplete) {
        state = incomplete;
        return Result::Incomplete;
    }
    return Result::Error;
}

Result check(QString& input, const QString& picture, bool fill)
{
    if (!validPicture(picture))
        return Result::Invalid;
    Alternatives alternatives;
    if (!Parser(picture).Parse(alternatives))
        return Result::Invalid;
    // Each fill must take the match further into the picture; a fill that does
    // not (a repetition swallowing what was filled in) or that spoils the match
    // is taken back, so the fill always ends.
    QString beforeFill;
    int lastStop = -1;
    bool filled = false;
    for (;;) {
        if (input.isEmpty())
            return Result::Empty;
        State state;
        state.input = input;
        Result r = matchAlternatives(alternatives, state);
        if (r != Result::Error && state.pos < state.input.size())
            r = Result::Error;
        if (filled && (r == Result::Error || (r == Result::Incomplete && state.stop <= lastStop))) {
            input = beforeFill;
            return Result::Incomplete;
        }
        if (r == Result::Error)
            return r;
        input = state.input;
        if (r != Result::Incomplete || !fill || state.stop < 0)
            return r;
        // The fixed characters that follow where the input ran out.
        QString added;
        const QString stops = QStringLiteral("#?&!@*{}[],");
        for (qsizetype i = state.stop; i < picture.size(); ++i) {
            QChar c = picture.at(i);
            if (c == QLatin1Char(';')) {
                if (++i >= picture.size())
                    break;
                c = picture.at(i);
            } else if (stops.contains(c)) {
                break;
            }
            added += c;
        }
        if (added.isEmpty())
            return r;
        beforeFill = input;
        lastStop = state.stop;
        filled = true;
        input += added;
    }
}

} // namespace

bool DPicture(QString& input, const QString& picture)
{
    if (picture.isEmpty())
        return true;
    const Result r = check(input, picture, false);
    return r == Result::Complete || r == Result::Empty;
}

bool DPictureInput(QString& input, const QString& picture, int fill)
{
    if (picture.isEmpty())
        return true;
    return check(input, picture, fill != 0) != Result::Error;
}
