#pragma once
// For the writers of a unit of work's witness (see NoteUnitOfWorkWitness in
// unit_of_work.h): whether one was noted already.

// True inside a unit of work once a witness was noted: a later one would not
// count, so whatever it costs to form one can be spared.
bool UnitOfWorkHasWitness();
