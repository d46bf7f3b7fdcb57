#pragma once

#include <QLatin1StringView>
#include <QString>

// The keys of the case details a calculation keeps beside its items (TconDm::readCaseDetails):
// plain texts, dates written as YYYY-MM-DD. "FirstPart" is the husband, "SecondPart" the wife.
namespace CaseDetail {

using Key = QLatin1StringView;

inline constexpr Key Court{"Court"};
inline constexpr Key CourtAddress{"CourtAddress"};

// The particulars of a spouse: `party` is "FirstPart" or "SecondPart".
inline constexpr Key FirstPart{"FirstPart"};
inline constexpr Key SecondPart{"SecondPart"};
inline constexpr Key BirthDate{"BirthDate"};
inline constexpr Key BirthPlace{"BirthPlace"};
inline constexpr Key Identifier{"Identifier"};
inline constexpr Key Phone{"Phone"};
inline constexpr Key Email{"Email"};
// The name in the genitive, the dative and the instrumental case as the lawyer corrected it.
inline constexpr Key Genitive{"Genitive"};
inline constexpr Key Dative{"Dative"};
inline constexpr Key Instrumental{"Instrumental"};
// "FirstPart" + "BirthDate" -> "FirstPartBirthDate"
inline QString Of(Key party, Key field) { return party + field; }

inline constexpr Key MarriageDate{"MarriageDate"};
inline constexpr Key MarriageRegistry{"MarriageRegistry"};
inline constexpr Key MarriageRecord{"MarriageRecord"};
inline constexpr Key DivorceDate{"DivorceDate"}; // empty while the marriage lasts
inline constexpr Key DivorceBy{"DivorceBy"};
inline constexpr Key DivorceCertificate{"DivorceCertificate"};
inline constexpr Key SeparationDate{"SeparationDate"};
// The day the claimant learned that the other spouse denied the claimant's share (the
// limitation period runs from it); optional.
inline constexpr Key ViolationDate{"ViolationDate"};

inline constexpr Key Representative{"Representative"};
inline constexpr Key RepresentativeAddress{"RepresentativeAddress"};
inline constexpr Key RepresentativeAuthority{"RepresentativeAuthority"};

// A claim value the lawyer typed, in place of the computed one: a number in C notation.
inline constexpr Key ClaimValue{"ClaimValue"};
// What the claim value is: "share" (the claimant's half of both sections, the default) or
// "claimed" (the value of the property the claimant asks to receive).
inline constexpr Key ClaimValueBasis{"ClaimValueBasis"};
inline constexpr Key BasisShare{"share"};
inline constexpr Key BasisClaimed{"claimed"};

// The spouses' shares of the joint property, as reduced fractions ("2/3"); neither set means
// half each (see uShares.h). Why the court is asked to depart from equal shares: free text.
inline constexpr Key FirstPartShare{"FirstPartShare"};
inline constexpr Key SecondPartShare{"SecondPartShare"};
inline constexpr Key ShareReason{"ShareReason"};

} // namespace CaseDetail
