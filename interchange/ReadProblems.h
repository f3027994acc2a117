#pragma once
// What reading a contacts file found that a phone book cannot take as it is. Kept small whatever
// the file holds: a list keeps its first items and counts the rest, and what an entry has no
// field for is counted by kind.
#include <QString>
#include <QStringList>
#include <array>

namespace interchange {

class KeptList {
public:
    static constexpr qsizetype kKept = 20; // as many as a summary lists

    void append(const QString &item);
    KeptList &operator<<(const QString &item)
    {
        append(item);
        return *this;
    }
    void countMore(qsizetype n) { m_count += n; } // items not even made, as they would not be kept
    qsizetype size() const { return m_count; }    // every item appended, kept or not
    bool isEmpty() const { return m_count == 0; }
    const QStringList &first() const { return m_first; }
    QStringList::const_iterator begin() const { return m_first.begin(); }
    QStringList::const_iterator end() const { return m_first.end(); }
    // "\n<heading> (<count>):" and the items kept, one a line; "" when empty.
    QString listed(const QString &heading) const;

private:
    QStringList m_first;
    qsizetype m_count = 0;
};

// The kinds of what a card or a row can hold and an entry cannot, in the order a summary names them.
enum class Lost {
    Birthday,
    Anniversary,
    Photo,
    Logo,
    Nickname,
    MiddleName,
    NamePrefix,
    NameSuffix,
    PhoneticName,
    JobTitle,
    Role,
    Department,
    WebAddress,
    Category,
    Country,
    SecondAddress,
    SecondEmail,
    Messaging,
    Related,
    Gender,
    Language,
    TimeZone,
    Position,
    Key,
    CustomField,
    Other, // a property or column of no kind above; its name is listed
    Count
};

class NotKept {
public:
    void add(Lost kind, qsizetype n = 1);
    void addOther(const QString &name); // a value of a property or column the program does not know
    void merge(const NotKept &other);
    qsizetype count(Lost kind) const { return m_counts[size_t(kind)]; }
    qsizetype total() const;
    // "3 birthdays, 2 photos, 4 second e-mail addresses not kept."; "" when nothing was left out.
    QString text() const;

private:
    std::array<qsizetype, size_t(Lost::Count)> m_counts{};
    QStringList m_otherNames; // each once, the first few
};

struct ReadProblems {
    KeptList numbersNotImported; // "Ann Lee: 1-800-FLOWERS (not a phone number)"
    KeptList skipped;            // "the card on line 12: it holds no name, company, address or number"
    qsizetype groups = 0;        // of the cards skipped, those that are groups
    NotKept notKept;
    QString encoding; // how the text was read when it was not UTF-8: "Windows-1252", "UTF-16"; else ""
};

} // namespace interchange
