// The scheduler service library; its parts arrive with the schedule file.
